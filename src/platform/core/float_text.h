#pragma once
// Floats as text: the shortest decimal that reads back as the same float, and a word read back as
// a floating-point number (the whole word, no leading space or '+'). std::to_chars and
// std::from_chars do both where the library has them for floating point; the web build's libc++
// has them for integers only.
#include <string>
#include <string_view>

namespace platform {

// A finite value.
std::string shortestText(float value);

bool parseFloating(std::string_view text, float& out);
bool parseFloating(std::string_view text, double& out);

}  // namespace platform

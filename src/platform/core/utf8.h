#pragma once
// UTF-8 text one code point at a time, as the interface edits it and the JSON reader checks it.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at byte `at`, and how many bytes it takes. A malformed sequence (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, a value past U+10FFFF) reads
// as one U+FFFD of one byte, so decoding always moves on.
struct Utf8Step {
  char32_t codepoint;
  std::size_t length;
};
Utf8Step decodeUtf8(std::string_view text, std::size_t at);

void appendUtf8(std::string& out, char32_t codepoint);

// The start of the code point before byte `at` (0 at the start), for backspace and caret moves.
std::size_t previousUtf8Boundary(std::string_view text, std::size_t at);
std::size_t nextUtf8Boundary(std::string_view text, std::size_t at);

std::size_t countCodepoints(std::string_view text);

// Whether the text has no malformed sequence (text from outside is checked before it is kept).
bool isValidUtf8(std::string_view text);

}  // namespace platform

/*
 * Writes floats as text and parses whole words back, through one of two implementations that
 * __cpp_lib_to_chars selects. In both, parseFloating returns true only when the entire word is a
 * number in range.
 */
#include "platform/core/float_text.h"

#include <charconv>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace platform {

#if defined(__cpp_lib_to_chars)

std::string shortestText(float value) {
  char text[32];
  // to_chars writes no terminating null, so the string ends at the returned pointer.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

namespace {
template <class T>
bool parseWhole(std::string_view text, T& out) {
  // A valid prefix is stored even when trailing characters make the result false, so out counts
  // only on true.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
}  // namespace

bool parseFloating(std::string_view text, float& out) { return parseWhole(text, out); }
bool parseFloating(std::string_view text, double& out) { return parseWhole(text, out); }

#else

// The fewest significant digits that read back as the same float.
std::string shortestText(float value) {
  char text[32];
  // Nine significant digits distinguish any two floats. 0.1f stops at one digit, 16777216 at
  // eight.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

namespace {
// As from_chars reads them: strtod's leading spaces, '+' and hexadecimal are not numbers here.
template <class T, class Read>
bool parseWhole(std::string_view text, T& out, Read read) {
  if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxX") != text.npos)
    return false;
  // The C parsers need a terminating null, which a string_view does not promise.
  const std::string word(text);
  char* end = nullptr;
  // A successful parse leaves errno alone, so an old ERANGE would otherwise reject it.
  errno = 0;
  const T value = read(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE) return false;
  out = value;
  return true;
}
}  // namespace

bool parseFloating(std::string_view text, float& out) {
  return parseWhole(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}
bool parseFloating(std::string_view text, double& out) {
  return parseWhole(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

#endif

}  // namespace platform

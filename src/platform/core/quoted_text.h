#pragma once
// A word from outside as an error line quotes it: in double quotes, cut to a short prefix
// ("abc...") on a character boundary, so a word of megabytes makes a line of a few dozen
// characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kQuotedTextMaxChars = 40;

inline std::string quotedPrefix(std::string_view text, std::size_t maxChars = kQuotedTextMaxChars) {
  if (text.size() <= maxChars) return "\"" + std::string(text) + "\"";
  std::size_t cut = maxChars - 3;
  // Back to the first byte of a UTF-8 sequence: a cut one leaves the line invalid text.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

}  // namespace platform

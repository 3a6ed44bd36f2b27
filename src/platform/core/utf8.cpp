/*
 * Decodes and encodes UTF-8 one code point at a time. The boundary, counting and validity
 * functions all step through decodeUtf8, so they agree on where each code point starts, even in
 * malformed text. A bad sequence yields a step of one byte, so every loop here advances and ends.
 */
#include "platform/core/utf8.h"

namespace platform {

Utf8Step decodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Read without a bounds check: callers must pass `at` below text.size().
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t value;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return {kReplacementCharacter, 1};
  }
  if (at + length > text.size()) return {kReplacementCharacter, 1};
  for (std::size_t i = 1; i < length; ++i) {
    // Fails before using up the offending byte, so a valid character right after a truncated one
    // is still decoded by the next step.
    if ((byte(at + i) & 0xC0) != 0x80) return {kReplacementCharacter, 1};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // `smallest` catches overlong forms: C0 80 decodes to 0, below 0x80, and is refused.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return {kReplacementCharacter, 1};
  return {value, length};
}

void appendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so an unencodable value comes out as the three bytes of
  // U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t nextUtf8Boundary(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  return at + decodeUtf8(text, at).length;
}

std::size_t previousUtf8Boundary(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  if (at > text.size()) at = text.size();
  // Walk forward from a few bytes back, so malformed bytes step exactly as decoding steps.
  std::size_t from = at > 4 ? at - 4 : 0;
  while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  std::size_t last = from;
  // `last` trails one step behind `i`, so an `at` inside a character gives that character's own
  // start.
  for (std::size_t i = from; i < at; i = nextUtf8Boundary(text, i)) last = i;
  return last;
}

std::size_t countCodepoints(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i = nextUtf8Boundary(text, i)) ++n;
  return n;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = decodeUtf8(text, at);
    // Only a malformed sequence reads as U+FFFD of one byte; a written U+FFFD takes three.
    if (step.codepoint == kReplacementCharacter && step.length == 1) return false;
    at += step.length;
  }
  return true;
}

}  // namespace platform

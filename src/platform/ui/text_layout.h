#pragma once
// Places the characters of a UTF-8 text in a box: lines broken at newlines and, when wrapping,
// between words (a word longer than the box breaks between characters), each line aligned left,
// centred or right, the block of lines at the top, middle or bottom. Pure arithmetic on the font's
// metrics: no pixels are made here.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/math.h"

namespace platform {

class Font;

enum class TextAlign {
  UpperLeft,
  Upper,
  UpperRight,
  Left,
  Center,
  Right,
  LowerLeft,
  Lower,
  LowerRight
};
template <>
struct EnumNames<TextAlign> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft", "Upper",  "UpperRight",
                                                         "Left",      "Center", "Right",
                                                         "LowerLeft", "Lower",  "LowerRight"};
};

struct TextStyle {
  float pixelSize = 32.0f;
  TextAlign align = TextAlign::Center;
  bool wrap = false;
  float lineSpacing = 1.0f;  // times the font's own line height
};

struct LaidGlyph {
  int glyph = 0;  // 0: the font has no glyph for the character and shows its "missing" glyph
  char32_t codepoint = 0;
  std::size_t byteOffset = 0;  // where the character starts in the text
  Vec2 pen{0.0f};              // its point on the baseline, pixels from the box's lower left
  float advance = 0.0f;
};

struct TextLine {
  std::size_t firstGlyph = 0;
  std::size_t glyphCount = 0;
  float width = 0.0f;     // without the spaces it ends with
  float baseline = 0.0f;  // pixels from the box's bottom
};

struct TextLayout {
  float pixelSize = 0.0f;
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  float lineHeight = 0.0f;
};

// `box` is the box's size in pixels; its width is where wrapping breaks lines.
void layoutText(const Font& font, std::string_view text, const TextStyle& style, Vec2 box,
                TextLayout& out);

}  // namespace platform

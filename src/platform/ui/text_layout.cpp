/*
 * Turns text into positioned glyphs in two passes. The first decodes characters and sets them from
 * x = 0 on each line, breaking lines as it goes; the second measures the finished lines and shifts
 * their glyphs to the alignment. Lines refer to glyphs by index, so removing glyphs at a break
 * must happen before later lines are recorded. The output is cleared first, so a caller can reuse
 * one layout.
 */
#include "platform/ui/text_layout.h"

#include "platform/ui/font.h"
#include "platform/core/utf8.h"

namespace platform {

namespace {

bool isBreakingSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

void layoutText(const Font& font, std::string_view text, const TextStyle& style, Vec2 box,
                TextLayout& out) {
  out.glyphs.clear();
  out.lines.clear();
  const float size = style.pixelSize;
  out.pixelSize = size;
  const Font::LineMetrics metrics = font.lineMetrics(size);
  // Descent is negative below the baseline, so subtracting it adds to the height.
  out.lineHeight = (metrics.ascent - metrics.descent + metrics.lineGap) * style.lineSpacing;

  auto& glyphs = out.glyphs;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lineStart = 0;
  std::size_t lastSpace = kNone;  // the latest space of the current line: where it may break
  float x = 0.0f;
  int previous = -1;
  // Width and baseline stay 0 until the second pass, when the number of lines is known.
  auto endLine = [&](std::size_t end) {
    out.lines.push_back({lineStart, end - lineStart, 0.0f, 0.0f});
  };

  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = decodeUtf8(text, at);
    const std::size_t byte = at;
    at += step.length;
    const char32_t c = step.codepoint;
    // Carriage returns get no glyph, so "\r\n" breaks a line just once.
    if (c == U'\r') continue;
    if (c == U'\n') {
      endLine(glyphs.size());
      lineStart = glyphs.size();
      lastSpace = kNone;
      x = 0.0f;
      previous = -1;
      continue;
    }
    const int glyph = font.glyphFor(c);
    const float advance = font.advance(glyph, size);
    float kern = previous >= 0 ? font.kerning(previous, glyph, size) : 0.0f;
    const bool space = isBreakingSpace(c);
    // A word moved to the next line may still not fit: then it breaks between characters.
    while (style.wrap && !space && glyphs.size() > lineStart && x + kern + advance > box.x) {
      if (lastSpace != kNone) {
        // Break at the spaces before this word; they go, and the word starts the next line.
        std::size_t end = lastSpace;
        while (end > lineStart && isBreakingSpace(glyphs[end - 1].codepoint)) --end;
        endLine(end);
        glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(end),
                     glyphs.begin() + static_cast<std::ptrdiff_t>(lastSpace + 1));
        lineStart = end;
        // Moves the started word back to x = 0. With advances of 10, no kerning and a box of 50,
        // "aaa bbb" overflows at the second b: the first b stood at 40, so shift is 40 and x goes
        // from 50 to 10. If the word has no glyph yet, x itself is the shift.
        const float shift = lineStart < glyphs.size() ? glyphs[lineStart].pen.x : x;
        for (std::size_t i = lineStart; i < glyphs.size(); ++i) glyphs[i].pen.x -= shift;
        x -= shift;
      } else {
        endLine(glyphs.size());
        lineStart = glyphs.size();
        x = 0.0f;
        kern = 0.0f;
      }
      lastSpace = kNone;
    }
    LaidGlyph laid;
    laid.glyph = glyph;
    laid.codepoint = c;
    laid.byteOffset = byte;
    laid.pen = {x + kern, 0.0f};
    laid.advance = advance;
    x = laid.pen.x + advance;
    previous = glyph;
    if (space) lastSpace = glyphs.size();
    glyphs.push_back(laid);
  }
  // Runs even for empty text, so there is at least one line: count - 1 below cannot wrap around,
  // and callers may take the first line.
  endLine(glyphs.size());

  // Widths without trailing spaces, then alignment.
  const int align = static_cast<int>(style.align);
  // The enum runs row by row in threes: Right is 5, giving column 2 (right) and row 1 (middle).
  const int column = align % 3, row = align / 3;
  const std::size_t count = out.lines.size();
  const float blockHeight =
      (metrics.ascent - metrics.descent) + static_cast<float>(count - 1) * out.lineHeight;
  // Height of the block's top edge, with y upwards. For ascent 24, descent -8, line height 32, two
  // lines and a box 100 high, the block is 64, its middle-aligned top 82 and the baselines 58 and
  // 26.
  const float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) * 0.5f : blockHeight;
  for (std::size_t k = 0; k < count; ++k) {
    TextLine& line = out.lines[k];
    for (std::size_t i = line.firstGlyph + line.glyphCount; i > line.firstGlyph; --i) {
      const LaidGlyph& g = glyphs[i - 1];
      if (!isBreakingSpace(g.codepoint)) {
        line.width = g.pen.x + g.advance;
        break;
      }
    }
    line.baseline = top - metrics.ascent - static_cast<float>(k) * out.lineHeight;
    // A line wider than the box gets a negative indent: centred it sticks out equally on both
    // sides, right-aligned only on the left.
    const float indent = column == 0   ? 0.0f
                         : column == 1 ? (box.x - line.width) * 0.5f
                                       : box.x - line.width;
    for (std::size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      glyphs[i].pen.x += indent;
      glyphs[i].pen.y = line.baseline;
    }
  }
}

}  // namespace platform

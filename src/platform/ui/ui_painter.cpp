/*
 * Turns rectangles, fans and laid-out text into vertices, indices and batches at the end of one
 * shared draw list. Shapes are drawn in the order they are added, so later ones cover earlier
 * ones. Text goes through rect() glyph by glyph with the font's atlas as its picture, which lets
 * neighbouring letters share a batch.
 */
#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

namespace platform {

// Only the last batch may be extended, as joining an older one would change what covers what:
// pictures A, B, A make three batches. The reference holds until the next batch is added.
UiBatch& UiPainter::batchFor(const Picture* picture) {
  auto& batches = list_.batches;
  if (batches.empty() || batches.back().picture != picture) {
    UiBatch batch;
    batch.picture = picture;
    batch.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
    batches.push_back(batch);
  }
  return batches.back();
}

void UiPainter::rect(const Rect& p, const Color& color, const Picture* picture, const Rect& uv) {
  // Leaves before batchFor(), so an invisible rectangle neither adds an empty batch nor splits a
  // run.
  if (color.a <= 0.0f || p.width() <= 0.0f || p.height() <= 0.0f) return;
  UiBatch& batch = batchFor(picture);
  const auto base = static_cast<std::uint32_t>(list_.vertices.size());
  list_.vertices.push_back({p.min, uv.min, color});
  list_.vertices.push_back({{p.max.x, p.min.y}, {uv.max.x, uv.min.y}, color});
  list_.vertices.push_back({p.max, uv.max, color});
  list_.vertices.push_back({{p.min.x, p.max.y}, {uv.min.x, uv.max.y}, color});
  // Two triangles over the corners lower left, lower right, upper right, upper left. With base 8
  // the indices are 8, 9, 10 and 8, 10, 11.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
  batch.indexCount += 6;
}

void UiPainter::fan(std::span<const UiVertex> vertices, const Picture* picture) {
  if (vertices.size() < 3) return;
  UiBatch& batch = batchFor(picture);
  const auto base = static_cast<std::uint32_t>(list_.vertices.size());
  list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
  // n vertices give n - 2 triangles, so five make three triangles and nine indices.
  for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) {
    list_.indices.push_back(base);
    list_.indices.push_back(base + i);
    list_.indices.push_back(base + i + 1);
    batch.indexCount += 3;
  }
}

void UiPainter::glyphs(const Font& font, const TextLayout& layout, Vec2 origin, Vec2 scale,
                       const Color& color, int outline) {
  const int size = std::clamp(static_cast<int>(std::lround(layout.pixelSize)), 1, 512);
  // Unscaled text lands on whole pixels, which keeps it crisp.
  const bool snap = scale == Vec2(1.0f);
  for (const LaidGlyph& laid : layout.glyphs) {
    const Font::AtlasGlyph* glyph = font.atlasGlyph(laid.glyph, size, outline);
    if (!glyph) {
      // Each font is listed once, however many glyphs were left out; UiSystem::paint() uses the
      // list to make room and draw again.
      if (std::find(fullAtlases_.begin(), fullAtlases_.end(), &font) == fullAtlases_.end())
        fullAtlases_.push_back(&font);
      continue;
    }
    if (glyph->blank) continue;
    Vec2 pen = laid.pen;
    // Rounds the place on screen, not the pen alone: origin 10.3 and pen 5.4 make 15.7, so the pen
    // becomes 5.7 and lands on 16.
    if (snap) pen = glm::round(origin + pen) - origin;
    const Rect quad{origin + (pen + glyph->quad.min) * scale,
                    origin + (pen + glyph->quad.max) * scale};
    rect(quad, color, &font.atlas(), glyph->uv);
  }
}

void UiPainter::text(const Font& font, const TextLayout& layout, Vec2 origin, Vec2 scale,
                     const Color& color, const Color& outlineColor, int outlinePixels) {
  // The outline is a full pass of its own: drawn letter by letter, it would cover the edge of the
  // letter before.
  if (outlinePixels > 0 && outlineColor.a > 0.0f)
    glyphs(font, layout, origin, scale, outlineColor, outlinePixels);
  glyphs(font, layout, origin, scale, color, 0);
}

}  // namespace platform

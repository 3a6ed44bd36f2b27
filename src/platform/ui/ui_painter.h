#pragma once
// Appends what widgets draw to the frame's draw list, merging neighbouring pieces that sample the
// same picture into one batch.
#include <span>
#include <vector>

#include "platform/picture/draw_list.h"
#include "platform/ui/rect.h"

namespace platform {

class Font;
struct TextLayout;

class UiPainter {
 public:
  explicit UiPainter(UiDrawList& list) : list_(list) {}

  // A rectangle showing the `uv` part of a picture (null: plain colour).
  void rect(const Rect& pixels, const Color& color, const Picture* picture,
            const Rect& uv = {{0.0f, 0.0f}, {1.0f, 1.0f}});
  // Triangles (v0, vi, vi+1) around the first vertex.
  void fan(std::span<const UiVertex> vertices, const Picture* picture);

  // Laid-out text whose box has its lower-left corner at `origin` (pixels); the layout is in
  // unscaled pixels and is drawn `scale` times larger. The outline, when wider than zero pixels,
  // goes beneath every glyph.
  void text(const Font& font, const TextLayout& layout, Vec2 origin, Vec2 scale, const Color& color,
            const Color& outlineColor, int outlinePixels);

  // Fonts whose glyph atlas ran out of room in this pass: their glyphs were left out.
  const std::vector<const Font*>& fullAtlases() const { return fullAtlases_; }

 private:
  void glyphs(const Font& font, const TextLayout& layout, Vec2 origin, Vec2 scale,
              const Color& color, int outlinePixels);
  UiBatch& batchFor(const Picture* picture);

  UiDrawList& list_;
  std::vector<const Font*> fullAtlases_;
};

}  // namespace platform

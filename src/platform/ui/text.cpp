/*
 * Lays text out afresh at each call and paints it with its outline, both sizes rounded to whole
 * pixels.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_painter.h"

namespace platform {

int textPixelSize(float size, const UiPlacement& placement) {
  return std::clamp(static_cast<int>(std::lround(size * placement.pixelsPerUnit)), 1, 512);
}

int outlinePixels(float width, const UiPlacement& placement) {
  // Zero or less means no outline; a thin one still gets a pixel: 0.3 at one pixel per unit gives
  // 1.
  if (width <= 0.0f) return 0;
  return std::clamp(static_cast<int>(std::lround(width * placement.pixelsPerUnit)), 1, 32);
}

void Text::describe(Schema<Text>& s) {
  s.setting("text", &Text::text);
  s.setting("font", &Text::font);
  s.setting("size", &Text::size);
  s.setting("color", &Text::color);
  s.setting("alignment", &Text::alignment);
  s.setting("wrap", &Text::wrap);
  s.setting("lineSpacing", &Text::lineSpacing);
  s.setting("outlineColor", &Text::outlineColor);
  s.setting("outlineWidth", &Text::outlineWidth);
}

const TextLayout& Text::layout() const {
  // Cleared before the checks, so a text without a font returns an empty layout rather than the
  // last one.
  layout_.glyphs.clear();
  layout_.lines.clear();
  const UiPlacement& at = placement();
  if (!font || at.scale.x <= 0.0f || at.scale.y <= 0.0f) return layout_;
  const TextStyle style{static_cast<float>(textPixelSize(size, at)), alignment, wrap, lineSpacing};
  // Dividing by the scale gives the unscaled box, since draw hands the painter that same scale:
  // 300 pixels at scale 1.5 lay out as 200.
  layoutText(*font, text, style, at.pixels.size() / at.scale, layout_);
  return layout_;
}

void Text::draw(UiPainter& painter) const {
  const UiPlacement& at = placement();
  if (!font || text.empty() || at.scale.x <= 0.0f || at.scale.y <= 0.0f) return;
  painter.text(*font, layout(), at.pixels.min, at.scale, color, outlineColor,
               outlinePixels(outlineWidth, at));
}

}  // namespace platform

#pragma once
// A label: UTF-8 text in a font, its size in canvas units, aligned in its rect and wrapped at its
// width when asked, with an optional outline (in canvas units) drawn beneath the letters.
//   {"type": "Text", "text": "START", "font": "bold", "size": 90, "color": [1, 1, 1],
//    "outlineWidth": 6, "outlineColor": [0.8, 0.3, 0.1]}
#include <string>

#include "platform/content/schema.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/widget.h"

namespace platform {

class Text : public Widget {
 public:
  std::string text;
  AssetRef<Font> font;
  float size = 48.0f;
  Color color{1.0f};
  TextAlign alignment = TextAlign::Center;
  bool wrap = false;
  float lineSpacing = 1.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;

  static void describe(Schema<Text>& s);
  void draw(UiPainter& painter) const override;
  // The text laid out where the latest layout pass placed it, in unscaled pixels.
  const TextLayout& layout() const;

 private:
  mutable TextLayout layout_;
};

// Glyph sizes for text of `size` canvas units placed so: whole pixels, within what the atlas takes.
int textPixelSize(float size, const UiPlacement& placement);
int outlinePixels(float width, const UiPlacement& placement);

}  // namespace platform

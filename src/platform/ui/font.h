#pragma once
// A TrueType font and the picture its glyphs are drawn into. Glyphs are rasterised the first time
// they are drawn at a whole pixel size (and outline width), packed into one atlas picture per
// font that the renderer samples like any other picture.
//
// Content names fonts in content/fonts/NAME.json by their file under /usr/share/fonts, where
// the system's font packages put them (the repository ships no font files):
//   {"file": "truetype/dejavu/DejaVuSans-Bold.ttf"}
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/picture/picture.h"
#include "platform/ui/rect.h"

namespace platform {

class Font {
 public:
  static constexpr const char* kAssetKind = "font";
  static constexpr int kDefaultAtlasSize = 1024;
  // A frame whose glyphs do not fit a fresh atlas doubles it, up to this side (64 MB of RGBA):
  // large labels at a phone's pixel ratio fill 1024 pixels with one screen's text.
  static constexpr int kLargestAtlasSize = 4096;

  // Reads a font file; null, with the reason in `error`, when it is missing or not a font.
  static std::unique_ptr<Font> load(const std::string& path, std::string& error,
                                    int atlasSize = kDefaultAtlasSize);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Sizes are pixel heights: from the lowest descender to the highest ascender.
  struct LineMetrics {
    float ascent;   // above the baseline
    float descent;  // below it, negative
    float lineGap;
  };
  LineMetrics lineMetrics(float pixelSize) const;
  int glyphFor(char32_t codepoint) const;  // 0, the font's "missing" glyph, when it has none
  float advance(int glyph, float pixelSize) const;
  float kerning(int left, int right, float pixelSize) const;

  struct AtlasGlyph {
    Rect quad;           // pixels around the pen's point on the baseline
    Rect uv;             // in the atlas
    bool blank = false;  // nothing to draw (a space)
  };
  // The glyph in the atlas at this size, with its outline grown by `outlinePixels` when that is
  // above zero. Null when the atlas has no room left.
  const AtlasGlyph* atlasGlyph(int glyph, int pixelSize, int outlinePixels) const;
  const Picture& atlas() const { return atlas_; }
  // Forgets every glyph; they are drawn again as they are asked for.
  void clearAtlas() const;
  // Doubles the atlas (forgetting every glyph); false when it is as large as it may grow.
  bool growAtlas() const;

 private:
  Font() = default;
  struct Face;
  struct Packer;
  std::vector<unsigned char> file_;
  std::unique_ptr<Face> face_;
  mutable std::unique_ptr<Packer> packer_;
  mutable Picture atlas_;
  mutable std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace platform

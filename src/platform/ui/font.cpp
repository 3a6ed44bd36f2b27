#include "platform/ui/font.h"

// stb_truetype's packing types come from stb_rect_pack, which must be seen first.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/content/file_bytes.h"

namespace platform {

struct Font::Face {
  stbtt_fontinfo info;
};

struct Font::Packer {
  stbrp_context context;
  std::vector<stbrp_node> nodes;
  void reset(int size) {
    nodes.resize(static_cast<size_t>(size));
    stbrp_init_target(&context, size, size, nodes.data(), size);
  }
};

namespace {

// The largest families of the system's packages are a few tens of megabytes.
constexpr std::size_t kFontMaxBytes = 64u << 20;

std::uint32_t readU32(const std::vector<unsigned char>& d, size_t at) {
  return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) |
         (std::uint32_t(d[at + 2]) << 8) | std::uint32_t(d[at + 3]);
}

// stb_truetype trusts the file it is given; this keeps a file that is not a font (or is cut short
// in its table directory) from being read past its end.
bool looksLikeFont(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  const std::uint32_t tag = readU32(d, 0);
  if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */)
    return false;
  const size_t tables = (size_t(d[4]) << 8) | d[5];
  if (tables == 0 || 12 + 16 * tables > d.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t entry = 12 + 16 * i;
    const std::uint64_t offset = readU32(d, entry + 8), length = readU32(d, entry + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

constexpr std::uint64_t glyphKey(int glyph, int pixelSize, int outline) {
  return std::uint64_t(std::uint32_t(glyph)) | (std::uint64_t(pixelSize) << 32) |
         (std::uint64_t(outline) << 48);
}

// Squared distances along one line to the nearest point whose value is 0 (values are 0 or a
// large number), by the lower envelope of parabolas.
void distanceAlong(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                   std::vector<float>& z) {
  const int n = static_cast<int>(f.size());
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  auto crossing = [&](int q, int p) {
    return ((f[size_t(q)] + float(q * q)) - (f[size_t(p)] + float(p * p))) / float(2 * (q - p));
  };
  int k = 0;
  v[0] = 0;
  z[0] = -kInfinity;
  z[1] = kInfinity;
  for (int q = 1; q < n; ++q) {
    float s = crossing(q, v[size_t(k)]);
    while (s <= z[size_t(k)]) {
      --k;
      s = crossing(q, v[size_t(k)]);
    }
    ++k;
    v[size_t(k)] = q;
    z[size_t(k)] = s;
    z[size_t(k) + 1] = kInfinity;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[size_t(k) + 1] < float(q)) ++k;
    const int p = v[size_t(k)];
    d[size_t(q)] = float((q - p) * (q - p)) + f[size_t(p)];
  }
}

// The glyph's coverage grown by `r` pixels all round: full up to r pixels from the glyph's inked
// pixels, fading over the next pixel.
std::vector<unsigned char> grow(const std::vector<unsigned char>& in, int w, int h, int r) {
  const int W = w + 2 * r, H = h + 2 * r;
  constexpr float kFar = 1e20f;
  std::vector<float> field(size_t(W) * size_t(H), kFar);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (in[size_t(y) * size_t(w) + size_t(x)] >= 128)
        field[size_t(y + r) * size_t(W) + size_t(x + r)] = 0.0f;
  const auto longest = static_cast<size_t>(std::max(W, H));
  std::vector<float> f, d(longest), z(longest + 1);
  std::vector<int> v(longest);
  for (int x = 0; x < W; ++x) {
    f.assign(size_t(H), 0.0f);
    d.resize(size_t(H));
    for (int y = 0; y < H; ++y) f[size_t(y)] = field[size_t(y) * size_t(W) + size_t(x)];
    distanceAlong(f, d, v, z);
    for (int y = 0; y < H; ++y) field[size_t(y) * size_t(W) + size_t(x)] = d[size_t(y)];
  }
  for (int y = 0; y < H; ++y) {
    f.assign(field.begin() + y * W, field.begin() + (y + 1) * W);
    d.resize(size_t(W));
    distanceAlong(f, d, v, z);
    std::copy(d.begin(), d.end(), field.begin() + y * W);
  }
  std::vector<unsigned char> out(field.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t i = size_t(y) * size_t(W) + size_t(x);
      float alpha = std::clamp(float(r) + 0.5f - std::sqrt(field[i]), 0.0f, 1.0f) * 255.0f;
      // The glyph's own soft edge stays inside the outline.
      if (x >= r && x < r + w && y >= r && y < r + h)
        alpha = std::max(alpha, float(in[size_t(y - r) * size_t(w) + size_t(x - r)]));
      out[i] = static_cast<unsigned char>(std::lround(alpha));
    }
  return out;
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error, int atlasSize) {
  std::string bytes, problem;
  if (!readFileBytes(path, kFontMaxBytes, bytes, problem)) {
    error = "no font file " + path;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->file_.assign(bytes.begin(), bytes.end());
  font->face_ = std::make_unique<Face>();
  if (!looksLikeFont(font->file_) || !stbtt_InitFont(&font->face_->info, font->file_.data(), 0)) {
    error = path + " is not a TrueType font";
    return nullptr;
  }
  font->packer_ = std::make_unique<Packer>();
  font->atlas_.resize(atlasSize, atlasSize);
  font->clearAtlas();
  return font;
}

Font::~Font() = default;

Font::LineMetrics Font::lineMetrics(float pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&face_->info, pixelSize);
  return {float(ascent) * scale, float(descent) * scale, float(gap) * scale};
}

int Font::glyphFor(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

float Font::advance(int glyph, float pixelSize) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return float(advance) * stbtt_ScaleForPixelHeight(&face_->info, pixelSize);
}

float Font::kerning(int left, int right, float pixelSize) const {
  return float(stbtt_GetGlyphKernAdvance(&face_->info, left, right)) *
         stbtt_ScaleForPixelHeight(&face_->info, pixelSize);
}

void Font::clearAtlas() const {
  glyphs_.clear();
  packer_->reset(atlas_.width);
  // White everywhere, so filtering at a glyph's edge fades its alpha and never its colour.
  for (size_t i = 0; i < atlas_.rgba.size(); i += 4) {
    atlas_.rgba[i] = atlas_.rgba[i + 1] = atlas_.rgba[i + 2] = 255;
    atlas_.rgba[i + 3] = 0;
  }
  ++atlas_.version;
}

bool Font::growAtlas() const {
  if (atlas_.width >= kLargestAtlasSize) return false;
  atlas_.resize(atlas_.width * 2, atlas_.height * 2);
  clearAtlas();
  return true;
}

const Font::AtlasGlyph* Font::atlasGlyph(int glyph, int pixelSize, int outline) const {
  const std::uint64_t key = glyphKey(glyph, pixelSize, outline);
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  const stbtt_fontinfo& info = face_->info;
  const float scale = stbtt_ScaleForPixelHeight(&info, float(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  AtlasGlyph made;
  if (w <= 0 || h <= 0) {
    made.blank = true;
    return &glyphs_.emplace(key, made).first->second;
  }
  std::vector<unsigned char> coverage(size_t(w) * size_t(h));
  stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, glyph);
  if (outline > 0) {
    coverage = grow(coverage, w, h, outline);
    w += 2 * outline, h += 2 * outline, x0 -= outline, y0 -= outline;
  }

  // One clear pixel around every glyph keeps filtering from bleeding in its neighbours.
  stbrp_rect spot{};
  spot.w = w + 2;
  spot.h = h + 2;
  stbrp_pack_rects(&packer_->context, &spot, 1);
  if (!spot.was_packed) return nullptr;
  const int ax = spot.x + 1, ay = spot.y + 1;
  for (int row = 0; row < h; ++row) {
    // Bitmaps run top to bottom; pictures bottom to top.
    const size_t atlasRow = size_t(ay + h - 1 - row);
    for (int x = 0; x < w; ++x)
      atlas_.rgba[(atlasRow * size_t(atlas_.width) + size_t(ax + x)) * 4 + 3] =
          coverage[size_t(row) * size_t(w) + size_t(x)];
  }
  ++atlas_.version;
  const float size = float(atlas_.width);
  made.quad = {{float(x0), float(-(y0 + h))}, {float(x0 + w), float(-y0)}};
  made.uv = {{float(ax) / size, float(ay) / size}, {float(ax + w) / size, float(ay + h) / size}};
  return &glyphs_.emplace(key, made).first->second;
}

}  // namespace platform

#pragma once
// A picture: RGBA pixels held on the CPU. Content pictures, drawn recipes and the glyph atlas are
// all pictures; the renderer uploads one when it is first drawn and again whenever its version
// changes.
#include <cstdint>
#include <vector>

namespace platform {

struct Picture {
  static constexpr const char* kAssetKind = "picture";

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows bottom to top, 4 bytes a pixel, straight alpha
  std::uint64_t version = 1;       // bump after changing the pixels

  void resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    ++version;
  }
};

}  // namespace platform

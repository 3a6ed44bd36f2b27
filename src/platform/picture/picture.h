#pragma once
// A picture: RGBA pixels held on the CPU. Content pictures, drawn recipes and the glyph atlas are
// all pictures; the renderer uploads one when it is first drawn and again whenever its version
// changes.
#include <cstdint>
#include <functional>
#include <utility>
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

  // Leaves the pixels of a picture of this size to be drawn when they are first asked for, as a
  // recipe's are: a headless run never uploads a picture, so it never draws one.
  void drawWhenUsed(int w, int h, std::function<void(Picture&)> draw) {
    width = w;
    height = h;
    rgba.clear();
    pending_ = std::move(draw);
  }
  // The pixels, drawn now if they were left for later. The drawing fills the picture in place:
  // the asset is the same one however it is reached.
  const std::vector<std::uint8_t>& pixels() const {
    if (pending_) {
      const std::function<void(Picture&)> draw = std::move(pending_);
      pending_ = nullptr;
      draw(const_cast<Picture&>(*this));
    }
    return rgba;
  }

 private:
  mutable std::function<void(Picture&)> pending_;
};

}  // namespace platform

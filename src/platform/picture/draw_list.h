#pragma once
// What the interface draws in one frame, in draw order: triangles in screen pixels (origin at the
// lower left), grouped by the picture they sample. The UI fills it; the renderer draws it over the
// 3D scene. Without a window nobody draws it, but it is built all the same.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct Picture;

struct UiVertex {
  Vec2 position;  // pixels
  Vec2 uv;        // 0..1 over the picture; (0,0) is its lower-left corner
  Color color;    // multiplies the picture (straight alpha)
};

struct UiBatch {
  const Picture* picture = nullptr;  // null: plain colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Scissor in pixels (x, y, width, height); width < 0 means no clipping.
  glm::ivec4 clip{0, 0, -1, -1};
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;

  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace platform

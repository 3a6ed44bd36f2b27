#include "platform/window/pointer_pixels.h"

#include <algorithm>

namespace platform {

Vec2 pointerPixels(int x, int y, Vec2 units, glm::ivec2 pixels) {
  // A surface under a unit across (one not laid out yet) counts as one unit.
  const float sx = static_cast<float>(pixels.x) / std::max(units.x, 1.0f);
  const float sy = static_cast<float>(pixels.y) / std::max(units.y, 1.0f);
  return {(static_cast<float>(x) + 0.5f) * sx,
          static_cast<float>(pixels.y) - (static_cast<float>(y) + 0.5f) * sy};
}

}  // namespace platform

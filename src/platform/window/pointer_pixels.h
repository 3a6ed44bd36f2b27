#pragma once
// Where a pointer is, in the pixels the game draws into. The desktop's window and the page's canvas
// both count pointer positions in their own units from the top left (window units, CSS pixels),
// which a high-DPI screen maps onto more pixels.
#include "platform/core/math.h"

namespace platform {

// The centre of the pixel under the pointer at (x, y) of a surface `units` across in its own units
// and `pixels` across in drawn pixels; origin at the lower left, as the interface counts.
Vec2 pointerPixels(int x, int y, Vec2 units, glm::ivec2 pixels);

}  // namespace platform

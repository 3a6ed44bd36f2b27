#pragma once
// Pictures drawn from a few numbers instead of shipped as art: a shape filled with a colour (or a
// gradient to a second one) with an optional outline, anti-aliased along its edges. Written in
// content/pictures/NAME.json:
//   {"shape": "roundedRect", "size": [256, 96], "radius": 40, "color": [1, 0.6, 0.1],
//    "endColor": [1, 0.35, 0.05], "outline": 6, "outlineColor": [1, 1, 1]}
//
// Shapes: roundedRect (radius), circle, ring (thickness), gradient (a plain rectangle; it needs
// endColor), and the icons diamond, star (points, innerRadius: a fraction of the outer one),
// lock and bottle. The gradient runs from `color` at the top to `endColor` at the bottom, or from
// left to right with "direction": "horizontal". Sizes and widths are in pixels of the picture.
#include <optional>
#include <string>

#include "platform/content/json_number.h"
#include "platform/core/math.h"
#include "platform/picture/picture.h"

namespace platform {

enum class PictureShape { RoundedRect, Circle, Ring, Gradient, Diamond, Star, Lock, Bottle };

struct PictureRecipe {
  PictureShape shape = PictureShape::RoundedRect;
  glm::ivec2 size{128, 128};
  Color color{1.0f};
  std::optional<Color> endColor;
  bool horizontal = false;  // the gradient's direction
  float radius = 16.0f;
  float thickness = 12.0f;
  int points = 5;
  float innerRadius = 0.45f;
  float outline = 0.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Reads a recipe; on a problem, false with the member at fault and what is wrong with it.
bool readPictureRecipe(const Json& j, PictureRecipe& out, std::string& field, std::string& problem);

void drawPictureRecipe(const PictureRecipe& recipe, Picture& out);

}  // namespace platform

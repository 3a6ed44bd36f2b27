#pragma once
// Keeps the camera's horizontal field of view on every screen shape by recomputing the vertical
// one whenever the screen's size changes.
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace fizzrun {

class TrueHorizontalFOV : public platform::Component {
 public:
  float trueHorizontalFOV = 45.0f;  // degrees
  glm::ivec2 lastScreenRes{0, 0};
  glm::ivec2 currentScreenRes{0, 0};

  float HorizontalFOV() const { return trueHorizontalFOV; }
  // Takes effect at the next recomputation.
  void HorizontalFOV(float degrees) { trueHorizontalFOV = degrees; }

  // The vertical field of view, in degrees, that shows `horizontal` degrees across a screen of
  // this width over height.
  static float VerticalFOV(float horizontal, float aspect);

  static void describe(platform::Schema<TrueHorizontalFOV>& s);
  void onSetUp() override;
  void onStep() override;

  void ExpandHorizontalFOVVertically();
  void ExpandWithCheck();
};

}  // namespace fizzrun

#pragma once
// Keeps the camera's horizontal field of view on portrait screens by recomputing the vertical one
// whenever the screen's size changes. Screens wider than a 9:16 phone (tablets, landscape windows)
// keep the phone's vertical angle instead and see more at the sides: held at 45 degrees across, a
// landscape window would look so low that only the next gate showed, and a wide one would cut the
// ball off at the bottom.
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

  // The widest shape that keeps trueHorizontalFOV across: the shape the levels and the interface
  // are made for (the screen canvas's 1080x1920).
  static constexpr float kWidestAcross = 9.0f / 16.0f;

  // The vertical field of view, in degrees, that shows `horizontal` degrees across a screen of
  // this width over height.
  static float VerticalFOV(float horizontal, float aspect);
  // The vertical field of view the camera gets on a screen of this width over height: `horizontal`
  // across up to kWidestAcross, the vertical angle that gives at kWidestAcross on wider screens.
  static float FittedVerticalFOV(float horizontal, float aspect);

  static void describe(platform::Schema<TrueHorizontalFOV>& s);
  void onSetUp() override;
  void onStep() override;

  void ExpandHorizontalFOVVertically();
  void ExpandWithCheck();
};

}  // namespace fizzrun

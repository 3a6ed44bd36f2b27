/*
 * Fits the camera's vertical angle to the screen's shape. Set-up and every step go through the
 * same check, which recomputes only when the size differs from the one last fitted.
 */
#include "run/true_horizontal_fov.h"

#include <algorithm>
#include <cmath>

#include "platform/display/display.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"

namespace fizzrun {

void TrueHorizontalFOV::describe(platform::Schema<TrueHorizontalFOV>& s) {
  s.setting("trueHorizontalFOV", &TrueHorizontalFOV::trueHorizontalFOV);
  s.operation("ExpandHorizontalFOVVertically", &TrueHorizontalFOV::ExpandHorizontalFOVVertically);
}

float TrueHorizontalFOV::VerticalFOV(float horizontal, float aspect) {
  // Half angles share the view distance, so their tangents scale with the sides: 45 across at 9:16
  // gives tan 22.5 = 0.414, / 0.5625 = 0.736, about 72.7 degrees.
  return 2.0f * std::atan(std::tan(horizontal * 0.017453292f * 0.5f) / aspect) * 57.29578f;
}

float TrueHorizontalFOV::FittedVerticalFOV(float horizontal, float aspect) {
  return VerticalFOV(horizontal, std::min(aspect, kWidestAcross));
}

void TrueHorizontalFOV::onSetUp() { ExpandWithCheck(); }

void TrueHorizontalFOV::onStep() { ExpandWithCheck(); }

void TrueHorizontalFOV::ExpandHorizontalFOVVertically() {
  platform::Camera* camera = object().getComponent<platform::Camera>();
  if (!camera) return;
  camera->fieldOfView = FittedVerticalFOV(trueHorizontalFOV, camera->aspect());
}

void TrueHorizontalFOV::ExpandWithCheck() {
  currentScreenRes = platform::screenSize();
  if (currentScreenRes == lastScreenRes) return;
  // A minimised window has no height: there is no shape to fit until it comes back.
  if (currentScreenRes.x <= 0 || currentScreenRes.y <= 0) return;
  ExpandHorizontalFOVVertically();
  // Recorded only after a fit, so a size skipped above never counts as fitted.
  lastScreenRes = currentScreenRes;
}

}  // namespace fizzrun

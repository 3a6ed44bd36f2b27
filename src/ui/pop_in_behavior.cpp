#include "ui/pop_in_behavior.h"

#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace fizzrun {

void PopInBehavior::describe(platform::Schema<PopInBehavior>& s) {
  s.state("lerp", &PopInBehavior::lerp);
}

void PopInBehavior::onActivate() {
  // Shrunk as it is shown, before the layout that frame: a tap routed against the full size it
  // had before its first step would miss the button once it shrank.
  if (started_) return;
  started_ = true;
  node().setLocalScale(platform::Vec3(kStartScale));
}

void PopInBehavior::onStep() {
  // Past the end it leaves the scale of its last step.
  if (lerp > 1.0f) return;
  const float t = platform::clamp01(platform::smoothStep(0.0f, 1.0f, lerp));
  node().setLocalScale(platform::Vec3(kStartScale + (1.0f - kStartScale) * t));
  lerp += kRate * platform::time().deltaTime;
}

}  // namespace fizzrun

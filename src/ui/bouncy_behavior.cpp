/*
 * Swings the node's scale between two ends around the scale read at set-up. Each step draws the
 * current point first, then advances the progress, and turns round once it passes 1.
 */
#include "ui/bouncy_behavior.h"

#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace fizzrun {

void BouncyBehavior::describe(platform::Schema<BouncyBehavior>& s) {
  s.setting("range", &BouncyBehavior::range, platform::Bound::atLeast(0));
  // A half-cycle lasts 1 / moveSpeed seconds.
  s.setting("moveSpeed", &BouncyBehavior::moveSpeed, platform::Bound::positive());
  s.state("origScale", &BouncyBehavior::origScale);
  s.state("lerp", &BouncyBehavior::lerp);
  s.state("isGoingBig", &BouncyBehavior::isGoingBig);
}

void BouncyBehavior::onSetUp() {
  // Read before the scale is overwritten below, since both ends are measured from it.
  origScale = platform::Vec2(node().localScale().x, node().localScale().y);
  isGoingBig = true;
  lerp = 0.0f;
  node().setLocalScale(platform::Vec3(origScale.x - range, origScale.y - range, 0.0f));
}

void BouncyBehavior::onStep() {
  const platform::Vec2 small = origScale - platform::Vec2(range);
  const platform::Vec2 big = origScale + platform::Vec2(range);
  const float t = platform::clamp01(lerp);
  // With a scale of 1 and a range of 0.05, going big at t = 0.5 gives 0.95 + 0.1 * 0.5 = 1.
  const platform::Vec2 scale = isGoingBig ? small + (big - small) * t : big + (small - big) * t;
  node().setLocalScale(platform::Vec3(scale.x, scale.y, 0.0f));
  lerp += platform::time().deltaTime * moveSpeed;
  if (lerp > 1.0f) {
    isGoingBig = !isGoingBig;
    // The time past the end is dropped, so the way back starts exactly at the end reached.
    lerp = 0.0f;
  }
}

}  // namespace fizzrun

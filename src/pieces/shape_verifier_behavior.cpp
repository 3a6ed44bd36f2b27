/*
 * Compares the player's shape with the wall's tag on entry, then times the end of the autopilot.
 * Two flags keep these jobs apart: hasCompared guards the halving, hasPassed the shape signal and
 * the scheduled calls. A player body arriving before its shape therefore starts the pass without
 * using up the comparison.
 */
#include "pieces/shape_verifier_behavior.h"

#include "data/tags.h"
#include "platform/scene/object.h"
#include "run/player_behavior.h"
#include "run/shape_behavior.h"

namespace fizzrun {

void ShapeVerifierBehavior::describe(platform::Schema<ShapeVerifierBehavior>& s) {
  s.state("hasCompared", &ShapeVerifierBehavior::hasCompared);
  s.state("hasPassed", &ShapeVerifierBehavior::hasPassed);
  s.operation("AutopilotTransition", &ShapeVerifierBehavior::AutopilotTransition);
  s.operation("AutopilotOff", &ShapeVerifierBehavior::AutopilotOff);
}

void ShapeVerifierBehavior::onTriggerEnter(platform::Object& other) {
  const bool isShape = shapeOfTag(other.tag()).has_value();
  if (!isShape && !other.compareTag(tags::Player)) return;
  if (isShape && !hasCompared) {
    hasCompared = true;
    // No lower bound: one ball becomes none.
    if (other.tag() != object().tag()) data.PlayerData().playerBalls /= 2;
  }
  if (hasPassed) return;
  hasPassed = true;
  data.PlayerData().isShapeShrink = true;
  // Both delays count from this entry, so the easing out lasts 0.2 s, from 0.1 s to 0.3 s.
  scheduleCall<&ShapeVerifierBehavior::AutopilotTransition>(kTransitionAfter);
  scheduleCall<&ShapeVerifierBehavior::AutopilotOff>(kOffAfter);
}

void ShapeVerifierBehavior::AutopilotTransition() {
  if (PlayerBehavior::instance) PlayerBehavior::instance->isAutopilotTransitioningOut = true;
}

void ShapeVerifierBehavior::AutopilotOff() {
  // Looked up when the call runs, as the player may be gone by then.
  if (PlayerBehavior::instance) {
    PlayerBehavior::instance->isAutopilot = false;
    PlayerBehavior::instance->isAutopilotTransitioningOut = false;
  }
}

}  // namespace fizzrun

/*
 * Switches the foam's renderer on or off in each late step according to the jet's state; without a
 * jet it stays hidden.
 */
#include "run/foam_head_behavior.h"

#include "platform/scene/object.h"

namespace fizzrun {

void FoamHeadBehavior::describe(platform::Schema<FoamHeadBehavior>& s) {
  s.setting("jet", &FoamHeadBehavior::jet);
}

void FoamHeadBehavior::onSetUp() {
  foam = platform::Ref<platform::MeshRenderer>(object().getComponent<platform::MeshRenderer>());
  // Settles visibility already at set-up, ahead of the first late step.
  onLateStep();
}

void FoamHeadBehavior::onLateStep() {
  if (!foam) return;
  foam->enabled = jet && (jet->isPlaying || jet->particleCount > 0);
}

}  // namespace fizzrun

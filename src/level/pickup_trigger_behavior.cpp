/*
 * Passes the player's entry on to the gate with this panel's side, then hides the pictures and
 * plays a haptic tap. Pickup itself ignores repeats; the hiding and the tap follow every player
 * entry.
 */
#include "level/pickup_trigger_behavior.h"

#include "data/tags.h"
#include "platform/scene/object.h"
#include "platform/services/haptics.h"

namespace fizzrun {

void PickupTriggerBehavior::describe(platform::Schema<PickupTriggerBehavior>& s) {
  s.setting("num", &PickupTriggerBehavior::num);
  s.setting("parent", &PickupTriggerBehavior::parent);
  s.setting("panelPair", &PickupTriggerBehavior::panelPair);
}

void PickupTriggerBehavior::onTriggerEnter(platform::Object& other) {
  if (!other.compareTag(tags::Player)) return;
  if (parent) parent->Pickup(num);
  if (panelPair) panelPair->setActive(false);
  platform::haptics().impact(platform::HapticImpact::Medium);
}

}  // namespace fizzrun

#pragma once
// The pass-through volume of one gate panel: the player entering it takes that panel.
#include "level/pickup_behavior.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class PickupTriggerBehavior : public platform::Component {
 public:
  PickupBehavior::PartNum num = PickupBehavior::PartNum::First;
  platform::Ref<PickupBehavior> parent;
  platform::ObjectRef panelPair;  // both panels' pictures, hidden once the player passes

  static void describe(platform::Schema<PickupTriggerBehavior>& s);
  void onTriggerEnter(platform::Object& other) override;
};

}  // namespace fizzrun

#pragma once
// Marks the store's area: ControllerData.isPointerOverMarket is up while the pointer is over it.
// It hears the pointer through a control on its object (in the scene, the store's PointerArea,
// which leaves the store's taps to its buttons); a state set by a control clears the flag.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class IsOverMeBehavior : public platform::Component {
 public:
  static void describe(platform::Schema<IsOverMeBehavior>& s);
  void onPointerEnter() override;
  void onPointerExit() override;

 private:
  Data data;
};

}  // namespace fizzrun

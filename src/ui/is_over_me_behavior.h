#pragma once
// Marks the store's area: while the pointer is over it, the run's drag leaves the player alone
// (ControllerData.isPointerOverMarket).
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

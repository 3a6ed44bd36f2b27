#pragma once
// A diamond on the track. When the player's diamond-collecting volume touches it, it vanishes and
// a copy of the gameplay diamond counter's icon flies from its place on the screen to the counter,
// which counts it on arrival (ui/counter_flight.h). The gifts fire diamonds of their own at their
// counter, with a value each.
#include <cstdint>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class RectNode;
}

namespace fizzrun {

class DiamondBehavior : public platform::Component {
 public:
  // State.
  bool isGoing = false;
  platform::ObjectRef spawnedDiamondUI;                 // the flying copy
  std::int32_t explicitAdd = -1;                        // diamonds added on arrival; -1 means one
  platform::Ref<platform::RectNode> explicitTransform;  // none: the gameplay diamond counter

  static void describe(platform::Schema<DiamondBehavior>& s);
  void onTriggerEnter(platform::Object& other) override;

  // Starts the flight to `explicitTransform` (none: the gameplay counter) worth `explicitAdd`
  // diamonds (-1: one). With `creditOnArrival` false the diamonds were credited already and the
  // flight only shows them. Only the first call counts.
  void Fire(platform::RectNode* explicitTransform, std::int32_t explicitAdd,
            bool creditOnArrival = true);

 private:
  // Off the track: no mesh shows, the volume takes nothing more.
  void Vanish();

  Data data;
};

}  // namespace fizzrun

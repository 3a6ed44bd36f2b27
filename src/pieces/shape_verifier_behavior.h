#pragma once
// The volume of a shape wall, tagged with the wall's shape. The player's shape object reaching
// it is compared with that shape: a mismatch halves the ball count (9 become 4, 1 becomes 0).
// The first of the player's objects to arrive starts the pass (the shape signal) and, a little
// later, hands the steering back from the autopilot. Each happens once per wall, however many
// of the player's volumes come through.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class ShapeVerifierBehavior : public platform::Component {
 public:
  // State.
  bool hasCompared = false;  // a shape object came through
  bool hasPassed = false;    // the pass began and the autopilot release is on its way

  // When the player eases back from the centre to the drag, and when the autopilot is off.
  static constexpr float kTransitionAfter = 0.1f;
  static constexpr float kOffAfter = 0.3f;

  static void describe(platform::Schema<ShapeVerifierBehavior>& s);
  void onTriggerEnter(platform::Object& other) override;

  void AutopilotTransition();
  void AutopilotOff();

 private:
  Data data;
};

}  // namespace fizzrun

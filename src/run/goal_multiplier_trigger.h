#pragma once
// A goal multiplier zone above the bottle: whatever enters it makes the zone's name, a decimal
// integer, the level's reward multiplier. The last zone entered wins.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class GoalMultiplierTrigger : public platform::Component {
 public:
  static void describe(platform::Schema<GoalMultiplierTrigger>& s);
  void onTriggerEnter(platform::Object& other) override;

 private:
  Data data;
};

}  // namespace fizzrun

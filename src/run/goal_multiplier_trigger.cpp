#include "run/goal_multiplier_trigger.h"

#include <cstdint>

#include "platform/core/text_parse.h"
#include "platform/scene/object.h"
#include "platform/services/haptics.h"

namespace fizzrun {

void GoalMultiplierTrigger::describe(platform::Schema<GoalMultiplierTrigger>&) {}

void GoalMultiplierTrigger::onTriggerEnter(platform::Object&) {
  std::int32_t multiplier = 0;
  // A zone named otherwise is not a multiplier: it records nothing.
  if (!platform::parseNumber(std::string_view(object().name()), multiplier)) return;
  data.CoinData().goalMultiplier = multiplier;
  platform::haptics().impact(platform::HapticImpact::Light);
}

}  // namespace fizzrun

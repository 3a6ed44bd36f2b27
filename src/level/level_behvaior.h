#pragma once
// The root of a level template. At run time it only carries values for others: where the run
// starts, and the largest ball count the level's gates allow.
#include <cstdint>

#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class LevelBehvaior : public platform::Component {
 public:
  std::int32_t maxPossibleBalls = 0;
  platform::NodeRef playerStart;
  float spacingAmount = 8.0f;

  static void describe(platform::Schema<LevelBehvaior>& s);
};

}  // namespace fizzrun

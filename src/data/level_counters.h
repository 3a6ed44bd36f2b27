#pragma once
// The level counters after `cleared` levels from the start: the shown number counts on, the
// layout index runs through the list once and then cycles, leaving out the first five. A win and
// the test panel's reset both set them here, so they always agree.
#include <cstdint>

#include "data/blocks.h"

namespace fizzrun {

struct LevelCounters {
  // Sets continousLevel to `cleared` and currentLevel to its layout; true when the layouts have
  // begun to cycle.
  static bool Place(LevelData& level, std::int32_t cleared);
};

}  // namespace fizzrun

#include "data/level_counters.h"

#include <algorithm>

namespace fizzrun {

bool LevelCounters::Place(LevelData& level, std::int32_t cleared) {
  level.continousLevel = cleared;
  level.currentLevel = cleared;
  // A pass of fewer than one level (only a broken store holds one) wraps as a pass of one.
  const std::int32_t pass = std::max(level.maxLevel, 1);
  if (cleared < pass - 1) return false;
  level.currentLevel = static_cast<std::int32_t>((std::int64_t{cleared} + 1) % pass) + 5;
  return true;
}

}  // namespace fizzrun

#include "run/level_choice.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/level_counters.h"
#include "data/save_persistence.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {

void LevelChoice::describe(platform::Schema<LevelChoice>& s) {
  s.setting("levels", &LevelChoice::levels);
  s.setting("levelRandFloor", &LevelChoice::levelRandFloor);
  s.state("activeLevel", &LevelChoice::activeLevel);
}

void LevelChoice::SpawnLevel(platform::Scene& scene) {
  const LevelData& level = data.LevelData();
  platform::log::debug("Spawn Level continousLevel: " + std::to_string(level.continousLevel));
  platform::log::debug("Spawn Level currentLevel: " + std::to_string(level.currentLevel));
  const int count = static_cast<int>(levels.size());
  if (count == 0) {
    platform::log::error("PlayerBehavior: no level layouts to build");
    return;
  }
  // A floor beyond the list would pick a layout that does not exist: it is held inside it.
  const int floor = std::clamp(levelRandFloor, 1, count);
  const int index = level.currentLevel >= 0 && level.currentLevel < count
                        ? level.currentLevel
                        : platform::rng().range(floor - 1, count);
  const platform::Template* chosen = levels[static_cast<std::size_t>(index)].get();
  if (!chosen) return;
  platform::Object& built = scene.instantiate(*chosen, nullptr);
  activeLevel = built.getComponent<LevelBehvaior>();
}

bool LevelChoice::NextLevel() {
  AdvanceLevel();
  SavePersistence::SaveDataObject(data.LevelData());
  return true;
}

void LevelChoice::AdvanceLevel() {
  LevelData& level = data.LevelData();
  // The count stops at the stored counters' limit, so it never overflows.
  const std::int32_t cleared =
      level.continousLevel < kStoredCounterMax ? level.continousLevel + 1 : level.continousLevel;
  if (!LevelCounters::Place(level, cleared)) {
    platform::log::debug("Level continousLevel++: " + std::to_string(level.continousLevel) +
                         " currentLevel: " + std::to_string(level.currentLevel));
  } else {
    // After the first pass the layouts cycle, leaving out the first five.
    platform::log::debug("Level +5: " + std::to_string(level.continousLevel));
  }
}

}  // namespace fizzrun

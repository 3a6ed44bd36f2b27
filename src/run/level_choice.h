#pragma once
// The player's choice of level: the layout it builds for the level being played, and the level
// counters' advance after a won level. A part of PlayerBehavior, which shows its settings
// (`levels`, `levelRandFloor`) and its state (`activeLevel`) under their own names.
#include <vector>

#include "data/data.h"
#include "level/level_behvaior.h"
#include "platform/content/schema.h"
#include "platform/content/template.h"
#include "platform/scene/handle.h"

namespace platform {
class Scene;
}

namespace fizzrun {

class LevelChoice : public platform::ComponentPart {
 public:
  // Settings: the layouts, and from which one on a level past the list is drawn at random.
  std::vector<platform::AssetRef<platform::Template>> levels;
  int levelRandFloor = 1;

  // State: the layout built.
  platform::Ref<LevelBehvaior> activeLevel;

  static void describe(platform::Schema<LevelChoice>& s);

  // Builds the layout of LevelData.currentLevel in `scene`; past the list, a random one from
  // levelRandFloor on.
  void SpawnLevel(platform::Scene& scene);
  // Advances the level counters after a won level and saves them; always true.
  bool NextLevel();
  // The same advance, unsaved: the screen flow saves it in one batch with the level's reward.
  void AdvanceLevel();

 private:
  Data data;
};

}  // namespace fizzrun

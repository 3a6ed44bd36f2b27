#pragma once
// Shows the map of the level being played (the scenery around the track) and adds the
// skin-progress bonus of every cleared level.
#include <vector>

#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class LevelManager : public platform::Component {
 public:
  // What every level clear adds to CoinData.progress_diamond.
  static constexpr float kLevelProgressBonus = 200.0f;

  // Settings: map 0 for layouts below 10 and from 30 on, map 1 for 10 to 19, map 2 for 20 to 29.
  std::vector<platform::ObjectRef> Maps;

  // State.
  GameDataTypes::GameState lastState = GameDataTypes::GameState::None;

  static void describe(platform::Schema<LevelManager>& s);
  void onSetUp() override;
  void onLateStep() override;

  // Shows the map of a layout index and pauses time; the player's set-up resumes it.
  void ChangeMap(int level);
  void ResetMap();
  void SkinProgressUnlock();

  // The index into Maps that a layout index is shown on.
  static int MapIndexFor(int level);

 private:
  Data data;
};

}  // namespace fizzrun

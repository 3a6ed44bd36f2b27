#pragma once
// The rig of the two candy dispensers, which stands at the camera: it replays the opening on
// demand and makes the dispenser on the player's side pour whenever the ball count rises in a run.
#include <cstdint>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "run/pellix_behavior.h"

namespace fizzrun {

class MintDroppersBehavior : public platform::Component {
 public:
  static MintDroppersBehavior* instance;

  // Settings.
  platform::Ref<PellixBehavior> leftMints;
  platform::Ref<PellixBehavior> rightMints;

  // State: the count seen last during Gameplay.
  std::int32_t lastAmountOfBombs = 0;

  static void describe(platform::Schema<MintDroppersBehavior>& s);
  void onCreate() override;
  void onSetUp() override;
  void onLateStep() override;
  void onDestroy() override;

  // The opening plays again.
  void ReDrop();
  // Stands the rig where the camera is.
  void UpdatePos();

 private:
  Data data;
};

}  // namespace fizzrun

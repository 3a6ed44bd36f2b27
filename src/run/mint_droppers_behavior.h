#pragma once
// The rig of the two candy dispensers, which stands at the camera: it replays the opening on
// demand and makes the dispenser on the player's side pour whenever the ball count rises in a run.
#include <cstdint>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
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
  // Where the rig moves to, from the camera, once a run has started, so the dispensers leave the
  // view of the run (zero: they stay in it), and how fast it gets there (a share a second).
  platform::Vec3 runAside{0.0f};
  float asideSpeed = 2.0f;

  // State: the count seen last during Gameplay.
  std::int32_t lastAmountOfBombs = 0;
  // State: how far the rig has moved aside, 0 in the menu to 1 a moment into the run.
  float asideProgress = 0.0f;

  static void describe(platform::Schema<MintDroppersBehavior>& s);
  void onCreate() override;
  void onSetUp() override;
  void onLateStep() override;
  void onDestroy() override;

  // The opening plays again.
  void ReDrop();
  // Stands the rig where the camera is, moved aside by how far the run has taken it.
  void UpdatePos();

 private:
  Data data;
};

}  // namespace fizzrun

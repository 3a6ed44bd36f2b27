#include "run/mint_droppers_behavior.h"

#include "platform/scene/node.h"
#include "run/camera_behavior.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::GameState;

MintDroppersBehavior* MintDroppersBehavior::instance = nullptr;

void MintDroppersBehavior::describe(platform::Schema<MintDroppersBehavior>& s) {
  s.setting("leftMints", &MintDroppersBehavior::leftMints);
  s.setting("rightMints", &MintDroppersBehavior::rightMints);
  s.state("lastAmountOfBombs", &MintDroppersBehavior::lastAmountOfBombs);
  s.operation("ReDrop", &MintDroppersBehavior::ReDrop);
  s.operation("UpdatePos", &MintDroppersBehavior::UpdatePos);
}

void MintDroppersBehavior::onCreate() {
  instance = this;
  // The rig stands where the camera is.
  CameraBehavior::followedEvent().add(*this, [this] {
    if (instance == this) UpdatePos();
  });
}

void MintDroppersBehavior::onDestroy() {
  if (instance == this) instance = nullptr;
}

void MintDroppersBehavior::onSetUp() {
  lastAmountOfBombs = data.PlayerData().playerBalls;
  scheduleCall<&MintDroppersBehavior::UpdatePos>(0.1f);
}

void MintDroppersBehavior::onLateStep() {
  const std::int32_t balls = data.PlayerData().playerBalls;
  // Outside a run the count is not taken: a rise in the menu pours once the run starts.
  if (balls == lastAmountOfBombs || data.GameStateData().currentState != GameState::Gameplay)
    return;
  if (balls > lastAmountOfBombs) {
    const bool right =
        !PlayerBehavior::instance || PlayerBehavior::instance->node().position().x >= 0.0f;
    if (PellixBehavior* side = right ? rightMints.get() : leftMints.get())
      side->DeployPellixEmpty();
  }
  lastAmountOfBombs = balls;
}

void MintDroppersBehavior::ReDrop() {
  if (rightMints) rightMints->DeployPellix();
}

void MintDroppersBehavior::UpdatePos() {
  if (CameraBehavior::instance) node().setPosition(CameraBehavior::instance->node().position());
}

}  // namespace fizzrun

/*
 * Keeps the pair of dispensers placed relative to the camera and makes one of them pour when the
 * player gains balls during a run. The late step compares the shared ball count with the one it
 * stored, while the camera's followed event drives the placing. Both depend on the game state:
 * outside Gameplay a gain waits and the move aside is back at zero.
 */
#include "run/mint_droppers_behavior.h"

#include <algorithm>

#include "platform/core/math.h"
#include "platform/scene/time.h"
#include "platform/scene/node.h"
#include "run/camera_behavior.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::GameState;

MintDroppersBehavior* MintDroppersBehavior::instance = nullptr;

void MintDroppersBehavior::describe(platform::Schema<MintDroppersBehavior>& s) {
  s.setting("leftMints", &MintDroppersBehavior::leftMints);
  s.setting("rightMints", &MintDroppersBehavior::rightMints);
  s.setting("runAside", &MintDroppersBehavior::runAside);
  s.setting("asideSpeed", &MintDroppersBehavior::asideSpeed, platform::Bound::positive());
  s.state("lastAmountOfBombs", &MintDroppersBehavior::lastAmountOfBombs);
  s.state("asideProgress", &MintDroppersBehavior::asideProgress);
  s.operation("ReDrop", &MintDroppersBehavior::ReDrop);
  s.operation("UpdatePos", &MintDroppersBehavior::UpdatePos);
}

void MintDroppersBehavior::onCreate() {
  instance = this;
  // The rig stands where the camera is.
  CameraBehavior::followedEvent().add(*this, [this] {
    // Once a newer rig has taken over `instance`, an older one that still hears the event no
    // longer moves.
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
  // A gain pours once however many balls it brings, 3 to 8 as well as 3 to 4. A loss only lowers
  // the stored count, so after 8 to 5 the next rise to 6 pours.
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
  // The camera calls this every frame of a run, so the move aside advances with its frames.
  if (data.GameStateData().currentState == GameState::Gameplay)
    asideProgress = std::min(1.0f, asideProgress + platform::time().deltaTime * asideSpeed);
  else
    asideProgress = 0.0f;
  // With asideSpeed 2 the rig is halfway along runAside after a quarter of a second and stays at
  // its end after half a second.
  if (CameraBehavior::instance)
    node().setPosition(CameraBehavior::instance->node().position() +
                       runAside * platform::smoothStep(0.0f, 1.0f, asideProgress));
}

}  // namespace fizzrun

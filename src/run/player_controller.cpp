/*
 * While the state is MainMenu or Gameplay, each step writes the pointer's sideways travel and its
 * pressed flag into the shared PlayerData; any other state zeroes both, along with the stored
 * origin.
 */
#include "run/player_controller.h"

#include "platform/input/input.h"

namespace fizzrun {

using GameDataTypes::GameState;

void PlayerController::describe(platform::Schema<PlayerController>& s) {
  s.setting("jumpKey", &PlayerController::jumpKey);
  s.state("initPos", &PlayerController::initPos);
}

void PlayerController::onStep() {
  PlayerData& player = data.PlayerData();
  const GameState state = data.GameStateData().currentState;
  if (state != GameState::MainMenu && state != GameState::Gameplay) {
    initPos = platform::Vec3(0.0f);
    player.PosDiff = 0.0f;
    player.isMouseDown = false;
    return;
  }
  const platform::Input& input = platform::input();
  if (input.pointerPressedThisFrame()) {
    // The origin moves only on a press: pressed at x = 200 and now at 740 on a 1080 wide screen,
    // PosDiff is 0.5.
    initPos = platform::Vec3(input.pointerPosition(), 0.0f);
    player.isMouseDown = true;
  } else if (input.pointerReleasedThisFrame()) {
    player.isMouseDown = false;
  }
  // Every frame in these two states, pressed or not.
  player.PosDiff =
      (input.pointerPosition().x - initPos.x) / static_cast<float>(input.screenWidth());
}

}  // namespace fizzrun

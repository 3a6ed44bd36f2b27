#pragma once
// The game camera: it keeps its authored distance to the player's start line, follows the run
// (sideways only a little), moves to the jump view when the jump starts and to the bomb view,
// with the score board, when the detonation starts. The main menu restores its rotation.
#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace fizzrun {

class CameraBehavior : public platform::Component {
 public:
  static CameraBehavior* instance;

  // The player's sideways moves reach the camera divided by this, so the track stays in view.
  static constexpr float kLateralDamping = 7.5f;

  // Settings.
  float camLerpSpeed = 1.0f;
  float camFizzLerpSpeed = 1.0f;
  platform::NodeRef goalCam;
  platform::NodeRef jumpCam;
  platform::ObjectRef scoreBaord;

  // State.
  platform::Vec3 offset{0.0f};
  GameDataTypes::GameState lastState = GameDataTypes::GameState::None;
  platform::Vec3 origPos{0.0f};
  platform::Quat origRot = platform::kIdentity;
  platform::Vec3 lerpSourcePos{0.0f};
  platform::Quat lerpSourceRot = platform::kIdentity;

  // Raised each time the camera has followed the run, in None and Gameplay, at its new place:
  // what stands where the camera is (the dispensers' rig) moves with it.
  static platform::Event<>& followedEvent();

  static void describe(platform::Schema<CameraBehavior>& s);
  void onCreate() override;
  void onSetUp() override;
  void onLateStep() override;
  void onDestroy() override;

 private:
  void Follow(GameDataTypes::GameState s, const platform::Vec3& p);
  void ChangeView(GameDataTypes::GameState s);
  platform::Routine LerpToJumpCam();
  platform::Routine LerpToBombCam();

  Data data;
};

}  // namespace fizzrun

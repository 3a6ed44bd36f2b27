/*
 * Places the camera in each late step from the game state and player position read through `data`.
 * A step takes the offset if it is still unset, follows the run, then reacts to a change of state
 * by starting or stopping the routines that blend to the other views. Following moves the camera
 * only in Gameplay, so it does not fight a blend begun in Jump or Detonate.
 */
#include "run/camera_behavior.h"

#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::GameState;
using platform::Quat;
using platform::Vec3;

CameraBehavior* CameraBehavior::instance = nullptr;

void CameraBehavior::describe(platform::Schema<CameraBehavior>& s) {
  s.setting("camLerpSpeed", &CameraBehavior::camLerpSpeed, platform::Bound::positive());
  s.setting("camFizzLerpSpeed", &CameraBehavior::camFizzLerpSpeed, platform::Bound::positive());
  s.setting("goalCam", &CameraBehavior::goalCam);
  s.setting("jumpCam", &CameraBehavior::jumpCam);
  s.setting("scoreBaord", &CameraBehavior::scoreBaord);
  s.state("offset", &CameraBehavior::offset);
  s.state("lastState", &CameraBehavior::lastState);
  s.state("origPos", &CameraBehavior::origPos);
  s.state("origRot", &CameraBehavior::origRot);
  s.state("lerpSourcePos", &CameraBehavior::lerpSourcePos);
  s.state("lerpSourceRot", &CameraBehavior::lerpSourceRot);
}

platform::Event<>& CameraBehavior::followedEvent() {
  static platform::Event<> event;
  return event;
}

void CameraBehavior::onCreate() { instance = this; }

// A newer camera may have registered itself since; its pointer must survive this one's end.
void CameraBehavior::onDestroy() {
  if (instance == this) instance = nullptr;
}

void CameraBehavior::onSetUp() {
  // The player was moved back by zDiff to the level's start line; keep the authored distance.
  if (PlayerBehavior::instance) {
    const Vec3 p = node().position();
    node().setPosition(Vec3(p.x, p.y, p.z - PlayerBehavior::instance->zDiff));
  }
  // Taken after the shift above, so sideways following starts from the moved place.
  origPos = node().position();
  origRot = node().rotation();
}

void CameraBehavior::onLateStep() {
  const GameState s = data.GameStateData().currentState;
  const Vec3 p = data.PlayerData().currentPlayerPos;
  // Zero means not taken yet. It must be taken before Follow moves the camera: camera z -8 and
  // player z 2 give -10, and following then yields 2 - 10 = -8, with no jump in z.
  if (offset == Vec3(0.0f) && s == GameState::Gameplay) offset = node().position() - p;
  Follow(s, p);
  if (s != lastState) {
    lastState = s;
    ChangeView(s);
  }
}

void CameraBehavior::Follow(GameState s, const Vec3& p) {
  if (s != GameState::None && s != GameState::Gameplay) return;
  if (s == GameState::Gameplay) {
    const Vec3 here = node().position();
    // With offset.x and origPos.x both 0, a player at x 1.5 puts the camera at 0.2. Height is left
    // alone.
    node().setPosition(
        Vec3((p.x + offset.x) / kLateralDamping + origPos.x, here.y, p.z + offset.z));
  }
  followedEvent().invoke();
}

void CameraBehavior::ChangeView(GameState s) {
  switch (s) {
    case GameState::MainMenu:
      // A blend still running would overwrite the restored rotation at its next step.
      stopRoutine<&CameraBehavior::LerpToBombCam>();
      stopRoutine<&CameraBehavior::LerpToJumpCam>();
      node().setRotation(origRot);
      break;
    case GameState::Detonate:
      if (scoreBaord) scoreBaord->setActive(true);
      startRoutine<&CameraBehavior::LerpToBombCam>();
      break;
    case GameState::Jump:
      // The routine blends from these fields at every step, so they must hold the starting pose
      // before it starts.
      lerpSourcePos = node().position();
      lerpSourceRot = node().rotation();
      startRoutine<&CameraBehavior::LerpToJumpCam>();
      break;
    default:
      break;
  }
}

platform::Routine CameraBehavior::LerpToJumpCam() {
  // No snap at the end: the last step's pose stays. The view is read at every step, so a
  // moving jump view is followed.
  float t = 0.0f;
  // With steps of 0.3, t runs 0, 0.3, 0.6, 0.9 and the loop ends at 1.2, so the last pose is the
  // one for 0.9.
  while (t <= 1.0f) {
    const float a = platform::smoothStep(0.0f, 1.0f, t);
    if (jumpCam) {
      node().setPosition(platform::lerp(lerpSourcePos, jumpCam->position(), a));
      node().setRotation(platform::rotationLerp(lerpSourceRot, jumpCam->rotation(), a));
    }
    t += platform::time().deltaTime * camLerpSpeed;
    co_await platform::nextFrame();
  }
}

platform::Routine CameraBehavior::LerpToBombCam() {
  if (!goalCam) co_return;
  // From here on the camera rides with the bomb view.
  node().setParent(&*goalCam, true);
  // Read after the change of parent, so the pose is relative to the bomb view; blending it to zero
  // and identity ends on that view even while it moves.
  const Vec3 l0 = node().localPosition();
  const Quat r0 = node().localRotation();
  float t = 0.0f;
  while (t <= 1.0f) {
    const float a = platform::smoothStep(0.0f, 1.0f, t);
    node().setLocalPosition(platform::lerp(l0, Vec3(0.0f), a));
    node().setLocalRotation(platform::rotationLerp(r0, platform::kIdentity, a));
    t += platform::time().deltaTime * camFizzLerpSpeed;
    co_await platform::nextFrame();
  }
}

}  // namespace fizzrun

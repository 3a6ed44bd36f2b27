/*
 * Tilts a dispenser between its authored pouring pose and a rest pose, frame by frame in two
 * coroutines. Set-up records both poses and the player's own, which the coroutines use as their
 * end points, so it has to run before either of them. The opening coroutine carries the player
 * from the slot to the recorded pose and ends by switching the game state to MainMenu; the shorter
 * one moves the dispenser alone and leaves player and state untouched. The skin changes
 * separately, through the mint event.
 */
#include "run/pellix_behavior.h"

#include "data/game_state_events.h"
#include "data/tags.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::GameState;
using platform::Quat;
using platform::Vec3;

namespace {
// The player sits in the dispenser at this share of its size.
constexpr float kSeatedScale = 0.5f;
}  // namespace

void PellixBehavior::describe(platform::Schema<PellixBehavior>& s) {
  s.setting("player", &PellixBehavior::player);
  s.setting("playerSlot", &PellixBehavior::playerSlot);
  s.setting("startButton", &PellixBehavior::startButton);
  s.setting("pellixRotSpeed", &PellixBehavior::pellixRotSpeed, platform::Bound::positive());
  s.setting("pellixRotSpeedInitDeploy", &PellixBehavior::pellixRotSpeedInitDeploy,
            platform::Bound::positive());
  s.setting("playerMoveSpeed", &PellixBehavior::playerMoveSpeed, platform::Bound::positive());
  s.setting("skinsContainer", &PellixBehavior::skinsContainer);
  s.setting("isRight", &PellixBehavior::isRight);
  s.state("origPlayerPos", &PellixBehavior::origPlayerPos);
  s.state("origPlayerRot", &PellixBehavior::origPlayerRot);
  s.state("origPlayerScale", &PellixBehavior::origPlayerScale);
  s.state("origPellixLocalPos", &PellixBehavior::origPellixLocalPos);
  s.state("origPellixLocalRot", &PellixBehavior::origPellixLocalRot);
  s.state("initPellixLocalPos", &PellixBehavior::initPellixLocalPos);
  s.state("initPellixLocalRot", &PellixBehavior::initPellixLocalRot);
  s.operation("DeployPellix", &PellixBehavior::DeployPellix);
  s.operation("DeployPellixEmpty", &PellixBehavior::DeployPellixEmpty);
  s.operation("SetMintSkin", &PellixBehavior::SetMintSkin);
}

void PellixBehavior::onSetUp() {
  hardload.clear();
  for (platform::Object* cover : object().scene().findAllWithTag(tags::HardLoad))
    hardload.emplace_back(cover);
  // Recorded before DeployPellix below puts the player in the slot at half size; read later, this
  // would give the slot's pose as the end of the glide.
  if (player) {
    origPlayerPos = player->node().position();
    origPlayerRot = player->node().rotation();
    origPlayerScale = player->node().localScale();
  }
  origPellixLocalPos = node().localPosition();
  origPellixLocalRot = node().localRotation();
  // Rest and pouring pose share one position and differ in rotation only, so the dispenser turns
  // on the spot.
  initPellixLocalPos = origPellixLocalPos;
  initPellixLocalRot = platform::eulerDegrees(isRight ? kRightRest : kLeftRest);
  // Bound to this component: a reload's new dispensers take over, the old ones are skipped.
  GameStateEvents::mintChangedEvent().add(
      *this, [this](GameDataTypes::MintVariants mint) { SetMintSkin(mint); });
  if (isRight) {
    DeployPellix();
  } else {
    node().setLocalRotation(initPellixLocalRot);
    node().setLocalPosition(initPellixLocalPos);
  }
}

void PellixBehavior::DeployPellix() {
  // Ends an opening still under way, so two of them never move the player at once.
  stopRoutine<&PellixBehavior::DeployPellixCoroutine>();
  startRoutine<&PellixBehavior::DeployPellixCoroutine>();
}

void PellixBehavior::DeployPellixEmpty() {
  stopRoutine<&PellixBehavior::DeployPellixEmptyCoroutine>();
  startRoutine<&PellixBehavior::DeployPellixEmptyCoroutine>();
}

bool PellixBehavior::CoverShows() const {
  // Without a cover in the scene there is nothing to wait for: the opening begins at once.
  if (hardload.empty()) return false;
  // The first cover found decides alone, and one that no longer exists counts as gone.
  const platform::Object* cover = hardload.front().get();
  return cover && cover->activeInHierarchy();
}

// Runs from the pouring pose at t = 0 to the rest pose at t = 1.
void PellixBehavior::TiltBack(float t) {
  const float a = platform::smoothStep(0.0f, 1.0f, t);
  node().setLocalRotation(platform::rotationLerp(origPellixLocalRot, initPellixLocalRot, a));
  node().setLocalPosition(platform::lerp(origPellixLocalPos, initPellixLocalPos, a));
}

platform::Routine PellixBehavior::DeployPellixCoroutine() {
  // Seat.
  if (startButton) startButton->setActive(false);
  node().setLocalPosition(origPellixLocalPos);
  node().setLocalRotation(initPellixLocalRot);
  if (!player || !playerSlot) co_return;
  platform::Node& p = player->node();
  p.setParent(&*playerSlot, false);
  p.setLocalPosition(Vec3(0.0f));
  p.setLocalRotation(platform::kIdentity);
  p.setLocalScale(origPlayerScale * kSeatedScale);

  // Wait for the loading cover to go.
  while (CoverShows()) co_await platform::nextFrame();

  // Tilt out.
  float t = 0.0f;
  // t is raised after the pose is set, so the last pose in the loop can fall short of the end: in
  // steps of 0.3 it shows 0, 0.3, 0.6 and 0.9, then leaves at 1.2. The exact pose set after the
  // loop closes that gap.
  while (t <= 1.0f) {
    node().setLocalRotation(platform::rotationLerp(initPellixLocalRot, origPellixLocalRot,
                                                   platform::smoothStep(0.0f, 1.0f, t)));
    t += platform::time().deltaTime * pellixRotSpeedInitDeploy;
    co_await platform::nextFrame();
  }
  node().setLocalRotation(origPellixLocalRot);
  // The player may have been destroyed while the routine waited for a frame, so the reference is
  // tested again before it is used.
  if (!player) co_return;
  platform::Node& released = player->node();
  // Keeping the world pose lets the player leave the slot without a jump; the glide starts from
  // the values read just after.
  released.setParent(nullptr, true);
  const Vec3 fromPos = released.position();
  const Quat fromRot = released.rotation();
  const Vec3 fromScale = released.localScale();

  // Glide onto the start line, growing to full size.
  t = 0.0f;
  while (t <= 1.0f) {
    if (!player) co_return;
    platform::Node& n = player->node();
    n.setPosition(platform::lerp(fromPos, origPlayerPos, t));
    n.setRotation(platform::rotationLerp(fromRot, origPlayerRot, t));
    n.setLocalScale(platform::lerp(fromScale, origPlayerScale, t));
    t += platform::time().deltaTime * playerMoveSpeed;
    co_await platform::nextFrame();
  }
  if (!player) co_return;
  player->node().setPositionAndRotation(origPlayerPos, origPlayerRot);
  player->node().setLocalScale(origPlayerScale);

  // Tilt back.
  t = 0.0f;
  while (t <= 1.0f) {
    TiltBack(t);
    t += platform::time().deltaTime * pellixRotSpeedInitDeploy;
    co_await platform::nextFrame();
  }

  // Finish: the player's reference pose, the start button, the main menu.
  node().setLocalRotation(initPellixLocalRot);
  // PlayerBehavior centres its steering limits on origPos.x. Its own set-up may have read that
  // pose while the player already sat in the slot, so the start pose is written over it before the
  // menu opens.
  if (player)
    if (PlayerBehavior* behavior = player->getComponent<PlayerBehavior>()) {
      behavior->origPos = origPlayerPos;
      behavior->origRot = origPlayerRot;
    }
  if (startButton) startButton->setActive(true);
  // Comes last, so the menu opens with the player in place and the dispenser at rest.
  data.GameStateData().currentState = GameState::MainMenu;
}

platform::Routine PellixBehavior::DeployPellixEmptyCoroutine() {
  node().setLocalPosition(origPellixLocalPos);
  node().setLocalRotation(initPellixLocalRot);
  // Tilt out, evenly; back with smooth step at half the rate.
  float t = 0.0f;
  while (t <= 1.0f) {
    node().setLocalRotation(platform::rotationLerp(initPellixLocalRot, origPellixLocalRot, t));
    t += platform::time().deltaTime * pellixRotSpeed;
    co_await platform::nextFrame();
  }
  node().setLocalRotation(origPellixLocalRot);
  t = 0.0f;
  while (t <= 1.0f) {
    TiltBack(t);
    // With pellixRotSpeed 2 the tilt out takes about half a second and the way back about one.
    t += platform::time().deltaTime * pellixRotSpeed * 0.5f;
    co_await platform::nextFrame();
  }
  node().setLocalRotation(initPellixLocalRot);
}

void PellixBehavior::SetMintSkin(GameDataTypes::MintVariants mint) {
  if (!skinsContainer) return;
  // Mint value 3 gives index 2, the third child; value 0 gives -1, which matches no child and
  // hides them all.
  const int index = static_cast<int>(mint) - 1;
  // A skin without a child of its own shows none rather than a wrong one.
  for (int i = 0; i < skinsContainer->childCount(); ++i)
    skinsContainer->child(i)->object().setActive(i == index);
}

}  // namespace fizzrun

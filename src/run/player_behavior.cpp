#include "run/player_behavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/game_state_events.h"
#include "data/tags.h"
#include "level/level_behvaior.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/haptics.h"

namespace fizzrun {

using GameDataTypes::GameState;
using platform::Vec3;

namespace {
// The progress marker measures the way to this z, the same for every level.
constexpr float kProgressEndZ = 36.5f;
// How far above its authored place the bottle hangs until the player comes near.
constexpr float kBottleLift = 25.0f;
}  // namespace

PlayerBehavior* PlayerBehavior::instance = nullptr;

void PlayerBehavior::describe(platform::Schema<PlayerBehavior>& s) {
  s.setting("speed", &PlayerBehavior::speed);
  s.setting("xMoveMultiplier", &PlayerBehavior::xMoveMultiplier);
  s.setting("xMoveCap", &PlayerBehavior::xMoveCap);
  s.setting("jumpSpeed", &PlayerBehavior::jumpSpeed, platform::Bound::positive());
  s.setting("jumpHeight", &PlayerBehavior::jumpHeight);
  s.setting("timeResumeSpeed", &PlayerBehavior::timeResumeSpeed, platform::Bound::positive());
  s.setting("fallGrav", &PlayerBehavior::fallGrav);
  s.setting("progressPip", &PlayerBehavior::progressPip);
  s.setting("bombShow", &PlayerBehavior::bombShow);
  s.setting("colaBottle", &PlayerBehavior::colaBottle);
  s.setting("jumpTargetPos", &PlayerBehavior::jumpTargetPos);
  s.part(&PlayerBehavior::levelChoice);
  s.setting("playerSlots", &PlayerBehavior::playerSlots);
  // Without a slot the crowd would search for a free one for ever.
  s.rule("playerSlots", "a player needs at least one slot for its crowd",
         [](const platform::Json& c) {
           const auto slots = c.find("playerSlots");
           return slots != c.end() && slots->is_array() && !slots->empty();
         });
  s.setting("lilBombPrefab", &PlayerBehavior::lilBombPrefab);
  s.setting("spawnAboveDistance", &PlayerBehavior::spawnAboveDistance);
  s.setting("goalText", &PlayerBehavior::goalText);
  s.setting("fizz", &PlayerBehavior::fizz);
  s.setting("destroyEffect", &PlayerBehavior::destroyEffect);
  s.setting("fizzColorData", &PlayerBehavior::fizzColorData);
  s.state("lastState", &PlayerBehavior::lastState);
  s.state("zDiff", &PlayerBehavior::zDiff);
  s.state("origPos", &PlayerBehavior::origPos);
  s.state("origRot", &PlayerBehavior::origRot);
  s.state("isAutopilot", &PlayerBehavior::isAutopilot);
  s.state("isAutopilotTransitioningOut", &PlayerBehavior::isAutopilotTransitioningOut);
  s.state("storedX", &PlayerBehavior::storedX);
  s.state("lerpAmount", &PlayerBehavior::lerpAmount);
  s.state("lastAmountOfBombs", &PlayerBehavior::lastAmountOfBombs);
  s.state("areSlotsHidden", &PlayerBehavior::areSlotsHidden);
  s.operation("NextLevel", &PlayerBehavior::NextLevel);
  s.operation("BumpKill", &PlayerBehavior::BumpKill);
  s.operation("Fell", &PlayerBehavior::Fell);
  s.operation("HideSlots", &PlayerBehavior::HideSlots);
  s.operation("ShowSlots", &PlayerBehavior::ShowSlots);
}

void PlayerBehavior::onCreate() {
  instance = this;
  levelChoice.SpawnLevel(object().scene());
  const LevelBehvaior* activeLevel = levelChoice.activeLevel.get();
  if (!activeLevel || !activeLevel->playerStart) return;
  // Stand on the level's start line; the camera reads how far that was.
  const Vec3 p = node().position();
  zDiff = p.z - activeLevel->playerStart->position().z;
  node().setPosition(Vec3(p.x, p.y, p.z - zDiff));
}

bool PlayerBehavior::NextLevel() { return levelChoice.NextLevel(); }

void PlayerBehavior::AdvanceLevel() { levelChoice.AdvanceLevel(); }

void PlayerBehavior::onSetUp() {
  if (progressPip) {
    progressPipOrigPos = progressPip->anchoredPosition();
    platform::Node* label = progressPip->node().child(0);
    if (platform::Text* text = label ? label->object().getComponent<platform::Text>() : nullptr)
      // Shown 1-based; widened first, so the largest counter a script can set still adds up.
      text->text = std::to_string(std::int64_t{data.LevelData().continousLevel} + 1);
  }
  if (colaBottle) {
    colaOrigPos = colaBottle->position();
    colaLiftedPos = colaOrigPos + Vec3(0.0f, kBottleLift, 0.0f);
    colaBottle->setPosition(colaLiftedPos);
  }
  origPos = node().position();
  origRot = node().rotation();
  data.PlayerData().speed = speed;
  data.PlayerData().origSpeed = speed;
  // The level manager's set-up, which runs before this one, paused time.
  platform::time().timeScale = 1.0f;
  data.PlayerData().playerBalls = 1;
  lastAmountOfBombs = 1;
  GameStateEvents::mintChangedEvent().add(*this,
                                          [this](GameDataTypes::MintVariants m) { ChangeMint(m); });
  GameStateEvents::colaChangedEvent().add(*this,
                                          [this](GameDataTypes::ColaVariants c) { ChangeCola(c); });
  // The balls the level's gates can reach are made now, waiting unseen: a gate that grows the
  // crowd in play takes them instead of building them.
  const LevelBehvaior* activeLevel = levelChoice.activeLevel.get();
  if (lilBombPrefab && activeLevel)
    object().scene().fillPool(*lilBombPrefab,
                              std::clamp(activeLevel->maxPossibleBalls - 1, 0, kCrowdPool - 1));
}

void PlayerBehavior::onStep() {
  const int balls = data.PlayerData().playerBalls;
  switch (data.GameStateData().currentState) {
    case GameState::None:
      // The dispenser is still pouring the player out: no count floats over the opening.
      ShowCountBadge(false);
      break;
    case GameState::MainMenu:
      ShowCountBadge(true);
      if (bombShow) bombShow->text = std::to_string(balls);
      break;
    case GameState::Gameplay:
      ShowCountBadge(true);
      RunAndSteer();
      if (bombShow) bombShow->text = std::to_string(balls);
      LowerBottle();
      MoveProgressPip();
      break;
    case GameState::Jump:
      JumpMovement();
      break;
    case GameState::GameOver:
    case GameState::LevelClear:
      RecoverTimeScale();
      break;
    default:
      break;
  }
  data.PlayerData().currentPlayerPos = node().position();
}

float PlayerBehavior::DragTargetX() {
  const float target = storedX + data.PlayerData().PosDiff * xMoveMultiplier;
  // The upper limit is tested first; with a negative cap both limits cannot hold.
  if (target > origPos.x + xMoveCap) return origPos.x + xMoveCap;
  if (target < origPos.x - xMoveCap) return origPos.x - xMoveCap;
  return target;
}

void PlayerBehavior::RunAndSteer() {
  platform::Node& n = node();
  n.translate(Vec3(0.0f, 0.0f, 1.0f) * (data.PlayerData().speed * platform::time().deltaTime));
  Vec3 p = n.position();
  // The autopilot moves are steps per frame, not per second.
  const float autopilotStep = xMoveMultiplier / 100.0f;
  if (isAutopilotTransitioningOut) {
    if (storedX == kNoDrag) storedX = p.x;
    n.setPosition(platform::moveTowards(p, Vec3(DragTargetX(), p.y, p.z), autopilotStep));
  } else if (isAutopilot) {
    n.setPosition(platform::moveTowards(p, Vec3(0.0f, p.y, p.z), autopilotStep));
  } else if (data.PlayerData().isMouseDown) {
    if (storedX == kNoDrag) storedX = p.x;
    p.x = DragTargetX();
    n.setPosition(p);
  } else {
    storedX = kNoDrag;
  }
}

void PlayerBehavior::LowerBottle() {
  if (!colaBottle) return;
  const float d = std::abs(node().position().z - colaOrigPos.z);
  const float t = platform::clamp01(platform::smoothStep(0.0f, 1.0f, (d - 10.0f) / 20.0f));
  colaBottle->setPosition(platform::lerp(colaOrigPos, colaLiftedPos, t));
}

void PlayerBehavior::MoveProgressPip() {
  const LevelBehvaior* activeLevel = levelChoice.activeLevel.get();
  if (!progressPip || !activeLevel || !activeLevel->playerStart) return;
  const float d0 = std::abs(activeLevel->playerStart->position().z - kProgressEndZ);
  const float d = std::abs(node().position().z - kProgressEndZ);
  const float t = platform::clamp01(d / d0);
  const float ox = progressPipOrigPos.x;
  progressPip->setAnchoredPosition(platform::Vec2(2.0f * ox * t - ox, progressPipOrigPos.y));
}

void PlayerBehavior::ShowCountBadge(bool shown) {
  if (!bombShow) return;
  platform::Node* parent = bombShow->node().parent();
  platform::Node* holder = parent ? parent->parent() : nullptr;
  if (holder && holder->object().activeSelf() != shown) holder->object().setActive(shown);
}

void PlayerBehavior::JumpMovement() {
  ShowCountBadge(false);
  const Vec3 target = jumpTargetPos ? jumpTargetPos->position() : jumpStartPos;
  Vec3 p = platform::lerp(jumpStartPos, target, lerpAmount);
  // A hop: up by jumpHeight at mid-jump and down again at the end.
  const float u = lerpAmount <= 0.5f ? 2.0f * lerpAmount : 1.0f - 2.0f * (lerpAmount - 0.5f);
  p.y += platform::smoothStep(0.0f, jumpHeight, u);
  node().setPosition(p);
  lerpAmount += jumpSpeed * platform::time().deltaTime;
  if (lerpAmount > 1.0f) {
    // The position set above used the progress before the increment, so the player stops just
    // short of the target. The sequence's first step replaces Wait with PreDet at once.
    data.GameStateData().currentState = GameState::Wait;
    startRoutine<&PlayerBehavior::DetonateDelayed>();
  }
}

void PlayerBehavior::RecoverTimeScale() {
  platform::Time& t = platform::time();
  t.timeScale = std::min(1.0f, t.timeScale + timeResumeSpeed * t.deltaTime);
}

void PlayerBehavior::onTriggerEnter(platform::Object& other) {
  if (other.compareTag(tags::BombJumpTrigger)) {
    data.GameStateData().currentState = GameState::Jump;
    jumpStartPos = node().position();
    lerpAmount = 0.0f;
  } else if (other.compareTag(tags::AutopilotTrigger)) {
    isAutopilot = true;
  }
}

void PlayerBehavior::BumpKill() {
  data.PlayerData().forceMult = 0.0f;
  data.GameStateData().currentState = GameState::GameOver;
  platform::haptics().impact(platform::HapticImpact::Medium);
}

void PlayerBehavior::Fell(Vec3 goal) {
  const Vec3 direction = goal - node().position();
  data.PlayerData().forceMult = 0.0f;
  data.GameStateData().currentState = GameState::GameOver;
  startRoutine<&PlayerBehavior::Falling>(direction);
  platform::haptics().impact(platform::HapticImpact::Medium);
}

platform::Routine PlayerBehavior::Falling(Vec3 direction) {
  // Not normalised: the first move has the length of the horizontal direction.
  Vec3 v(direction.x, 0.0f, direction.z);
  while (true) {
    const float dt = platform::time().deltaTime;
    node().translate(v * (speed * dt));
    v = platform::rotateTowards(v, Vec3(0.0f, -1.0f, 0.0f), fallGrav * dt, 360.0f);
    co_await platform::nextFrame();
  }
}

void PlayerBehavior::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace fizzrun

// The player's crowd: follower balls made from the pool and seated in the player's slots as the
// ball count rises, blown up as it falls, and the kept share of the level's balls.
#include <algorithm>

#include "data/tags.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::GameState;
using platform::Vec3;

namespace {
// The share a single ball keeps: a fizz that still rises a little.
constexpr float kSingleBallShare = 0.02f;
// How far around the jump target a follower's drop point is scattered, along x and z.
constexpr float kDropScatter = 0.25f;
// The pulse of the crowd when balls join: how much larger, and how fast each half runs.
constexpr float kEbbGrowth = 1.4f;
constexpr float kEbbRate = 10.0f;
}  // namespace

void PlayerBehavior::onLateStep() {
  // The reactions to a change of state (the jump, the detonation) run first; the crowd follows
  // the count after them.
  ReactToStateChange();
  SyncCrowd();
}

void PlayerBehavior::SyncCrowd() {
  PlayerData& player = data.PlayerData();
  const int n = player.playerBalls;
  const int m = lastAmountOfBombs;
  const GameState state = data.GameStateData().currentState;
  if (n == m || (state != GameState::MainMenu && state != GameState::Gameplay)) return;
  if (m < n)
    GrowCrowd(m);
  else if (m >= 2)
    ShrinkCrowd(n, m);
  player.forceMult = n == 1 ? kSingleBallShare : KeptShare(n);
  lastAmountOfBombs = player.playerBalls;
}

float PlayerBehavior::KeptShare(std::int32_t balls) const {
  // In 64 bits: a count written from outside may be anything, and n - 1 of the lowest int is
  // past the range. A level whose gates reach fewer than 2 balls would divide by nothing, so its
  // share is measured against 1. No balls at all (a shape wall halves one to none, or a count
  // below 0 written from outside) keep nothing, never less.
  const std::int64_t kept = balls;
  const LevelBehvaior* activeLevel = levelChoice.activeLevel.get();
  const std::int64_t reachable = activeLevel ? activeLevel->maxPossibleBalls : 2;
  return std::max(
      0.0f, static_cast<float>(static_cast<double>(kept - 1) /
                               static_cast<double>(std::max<std::int64_t>(reachable - 1, 1))));
}

void PlayerBehavior::GrowCrowd(int from) {
  // The count is read again before each pass; the pool bounds the crowd at kCrowdPool balls,
  // whatever the count says.
  for (int i = std::max(from, 1); i < data.PlayerData().playerBalls && i < kCrowdPool; ++i) {
    platform::Node* slot = TakeFreeSlot();
    if (!slot) break;
    platform::Ref<FollowerBehavior>& bomb = lilBombs[static_cast<std::size_t>(i)];
    if (!bomb) bomb = platform::Ref<FollowerBehavior>(MakeFollower());
    if (!bomb) break;
    startRoutine<&PlayerBehavior::DeploySmolBomb>(0.0f, bomb, platform::NodeRef(&slot->object()));
  }
  // The pulse plays on the slots' container; a new one takes over from one still running.
  if (platform::Node* container = slotContainer()) {
    stopRoutine<&PlayerBehavior::Ebb>();
    startRoutine<&PlayerBehavior::Ebb>(platform::NodeRef(&container->object()));
  }
}

void PlayerBehavior::ShrinkCrowd(int to, int from) {
  const int end = std::min(from, kCrowdPool);
  for (int j = std::max(to, 1); j < end; ++j)
    if (FollowerBehavior* bomb = lilBombs[static_cast<std::size_t>(j)].get()) bomb->BlowUp();
}

platform::Node* PlayerBehavior::TakeFreeSlot() {
  for (int pass = 0; pass < 2; ++pass) {
    for (const platform::NodeRef& slot : playerSlots) {
      if (slot && slot->object().compareTag(tags::Free)) {
        slot->object().setTag(std::string(tags::Taken));
        return slot.get();
      }
    }
    // Every slot is taken: from now on new followers share them, from slot 0 on.
    for (const platform::NodeRef& slot : playerSlots)
      if (slot) slot->object().setTag(std::string(tags::Free));
  }
  return nullptr;  // no slot exists at all
}

FollowerBehavior* PlayerBehavior::MakeFollower() {
  if (!lilBombPrefab) return nullptr;
  const Vec3 at = node().position() + Vec3(0.0f, spawnAboveDistance, 0.0f);
  platform::Object& made = object().scene().takeFromPool(*lilBombPrefab, at, platform::kIdentity);
  FollowerBehavior* follower = made.getComponent<FollowerBehavior>();
  if (!follower) return nullptr;
  // Drawn in the order x, z; a follower keeps its drop point for the rest of the scene. The
  // point is where the jump target stands once the bottle is down: a follower made while the
  // bottle still hangs lifted would otherwise drop into the sky above it.
  Vec3 target = jumpTargetPos ? jumpTargetPos->position() : Vec3(0.0f);
  if (jumpTargetPos && colaBottle && jumpTargetPos->isChildOf(*colaBottle))
    target -= colaBottle->position() - colaOrigPos;
  const float a = platform::rng().range(-kDropScatter, kDropScatter);
  const float b = platform::rng().range(-kDropScatter, kDropScatter);
  follower->bombtarget = target + Vec3(a, 0.0f, b);
  follower->Deactivate(false);
  return follower;
}

platform::Node* PlayerBehavior::slotContainer() const {
  for (const platform::NodeRef& slot : playerSlots)
    if (slot) return slot->parent();
  return nullptr;
}

platform::Routine PlayerBehavior::DeploySmolBomb(float delay, platform::Ref<FollowerBehavior> bomb,
                                                 platform::NodeRef slot) {
  co_await platform::seconds(delay);
  if (bomb && slot) bomb->Activate(*slot);
}

platform::Routine PlayerBehavior::Ebb(platform::NodeRef slot) {
  if (areSlotsHidden || !slot) co_return;
  // A pulse that starts during another one (stopped by the caller) keeps its resting scale.
  const Vec3 s0 = ebbing ? ebbRestScale : slot->localScale();
  const Vec3 s1 = s0 * kEbbGrowth;
  ebbing = true;
  ebbRestScale = s0;
  co_await EbbPhase(slot, s0, s1);
  co_await platform::nextFrame();
  co_await EbbPhase(slot, s1, s0);
  ebbing = false;
}

platform::Routine PlayerBehavior::EbbPhase(platform::NodeRef slot, Vec3 from, Vec3 to) {
  float t = 0.0f;
  while (slot) {
    slot->setLocalScale(platform::lerp(from, to, t));
    t += platform::time().deltaTime * kEbbRate;
    if (t >= 1.0f) {
      slot->setLocalScale(to);
      co_return;
    }
    co_await platform::nextFrame();
  }
}

void PlayerBehavior::HideSlots() {
  areSlotsHidden = true;
  // A pulse in progress would scale the hidden crowd back into view.
  stopRoutine<&PlayerBehavior::Ebb>();
  ebbing = false;
  if (platform::Node* container = slotContainer()) container->setLocalScale(Vec3(0.0f));
  if (platform::Node* ball = node().child(0))
    if (auto* r = ball->object().getComponent<platform::MeshRenderer>()) r->enabled = false;
}

void PlayerBehavior::ShowSlots() {
  if (platform::Node* container = slotContainer()) container->setLocalScale(Vec3(1.0f));
  if (platform::Node* ball = node().child(0))
    if (auto* r = ball->object().getComponent<platform::MeshRenderer>()) r->enabled = true;
  areSlotsHidden = false;
}

PlayerBehavior::CrowdCounts PlayerBehavior::countCrowd() const {
  CrowdCounts counts;
  for (const platform::Ref<FollowerBehavior>& bomb : lilBombs) {
    const FollowerBehavior* f = bomb.get();
    if (!f) continue;
    if (f->isLeaving())
      ++counts.leaving;
    else if (f->isSeated())
      ++counts.seated;
    else
      ++counts.hidden;
  }
  for (const platform::NodeRef& slot : playerSlots) {
    if (!slot) continue;
    ++counts.slots;
    if (slot->object().compareTag(tags::Taken)) ++counts.slotsTaken;
  }
  return counts;
}

}  // namespace fizzrun

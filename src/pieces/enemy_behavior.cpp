/*
 * Swings a hammer head in an endless routine and takes balls from a player who is inside while the
 * head is dangerous. The routine writes isDamaging, PlayerIn and PlayerOut write isPlayerIn, and
 * GotHit reads both on each step until isDead stops it. onSetUp mirrors the head before it starts
 * the routine, because the routine takes the rotation it finds as the slammed pose.
 */
#include "pieces/enemy_behavior.h"

#include <algorithm>

#include "level/side_placement.h"
#include "pieces/hazard_rules.h"
#include "platform/content/field_bound.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"

namespace fizzrun {

using platform::Vec3;

void EnemyBehavior::describe(platform::Schema<EnemyBehavior>& s) {
  s.setting("piecePosition", &EnemyBehavior::piecePosition);
  s.setting("positionOffset", &EnemyBehavior::positionOffset);
  // A negative amount would add balls at every hit.
  s.setting("damageAmount", &EnemyBehavior::damageAmount, platform::Bound::atLeast(0));
  s.setting("hammer", &EnemyBehavior::hammer);
  s.setting("sparks", &EnemyBehavior::sparks);
  s.state("isDamaging", &EnemyBehavior::isDamaging);
  s.state("isPlayerIn", &EnemyBehavior::isPlayerIn);
  s.state("isDead", &EnemyBehavior::isDead);
  s.operation("GotHit", &EnemyBehavior::GotHit);
  s.operation("PlayerIn", &EnemyBehavior::PlayerIn);
  s.operation("PlayerOut", &EnemyBehavior::PlayerOut);
  s.operation("PlacePos", &EnemyBehavior::PlacePos);
}

void EnemyBehavior::onSetUp() {
  if (piecePosition == GameDataTypes::LevelPiecePosition::Left && hammer) {
    // Mirrored: the hammer stands on the other edge and its head swings the other way.
    platform::Node& h = hammer->node();
    Vec3 p = h.localPosition();
    p.x = -p.x;
    h.setLocalPosition(p);
    if (platform::Node* head = h.child(0)) {
      const Vec3 e = platform::toEulerDegrees(head->rotation());
      head->setRotation(platform::eulerDegrees(e.x, e.y, -e.z));
    }
  }
  startRoutine<&EnemyBehavior::HammerDownHammerUp>();
  PlacePos();
}

void EnemyBehavior::PlacePos() { fizzrun::PlacePos(node(), piecePosition, positionOffset); }

void EnemyBehavior::onStep() { GotHit(); }

// Checked on every step, not on entry, so a player already standing inside is hit once the head
// turns dangerous. isDead is set even when damageAmount is 0.
void EnemyBehavior::GotHit() {
  if (!isDamaging || !isPlayerIn || isDead) return;
  std::int32_t& balls = data.PlayerData().playerBalls;
  balls = cutBalls(balls, damageAmount);
  isDead = true;
}

void EnemyBehavior::PlayerIn() { isPlayerIn = true; }
void EnemyBehavior::PlayerOut() { isPlayerIn = false; }

platform::Routine EnemyBehavior::HammerDownHammerUp() {
  platform::Node* first = hammer ? hammer->node().child(0) : nullptr;
  if (!first) co_return;
  // Held by handle, since the head can be destroyed while the routine waits; it is tested after
  // each wait before being used again.
  const platform::NodeRef head(&first->object());
  // The head as authored lies on the road: the slammed pose. Raised is no rotation at all.
  const platform::Quat rest = head->rotation();
  // Each hammer starts at its own phase.
  float lerp = platform::rng().range(0.0f, 1.0f);
  while (head) {
    // At 0.75 a second the lift takes about 1.33 s, and the head turns harmless past 0.35, about
    // 0.47 s in.
    while (lerp <= 1.0f) {
      head->setRotation(platform::rotationLerp(rest, platform::kIdentity,
                                               platform::smoothStep(0.0f, 1.0f, lerp)));
      if (lerp > kHarmlessFromLift) isDamaging = false;
      lerp += platform::time().deltaTime * kLiftRate;
      co_await platform::nextFrame();
      if (!head) co_return;
    }
    // The loop ends when lerp passes 1, usually without drawing exactly 1, so the end pose is set
    // here.
    head->setRotation(platform::kIdentity);
    lerp = 0.0f;
    // At 5 a second the slam takes 0.2 s. isDamaging comes on past 0.65 and stays on through the
    // rest and the start of the next lift.
    while (lerp <= 1.0f) {
      head->setRotation(platform::rotationLerp(platform::kIdentity, rest, lerp));
      if (lerp > kDangerousFromSlam) isDamaging = true;
      lerp += platform::time().deltaTime * kSlamRate;
      co_await platform::nextFrame();
      if (!head) co_return;
    }
    head->setRotation(rest);
    if (sparks) sparks->Play();
    co_await platform::seconds(kRestAfterSlam);
    lerp = 0.0f;
  }
}

}  // namespace fizzrun

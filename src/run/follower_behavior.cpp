#include "run/follower_behavior.h"

#include <cmath>

#include "data/game_state_events.h"
#include "data/tags.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace fizzrun {

using platform::Vec3;

void FollowerBehavior::describe(platform::Schema<FollowerBehavior>& s) {
  s.setting("stuff", &FollowerBehavior::stuff);
  s.setting("crunchEffect", &FollowerBehavior::crunchEffect);
  s.setting("fizzColorData", &FollowerBehavior::fizzColorData);
  s.setting("shakeRange", &FollowerBehavior::shakeRange);
  s.setting("shakeInterval", &FollowerBehavior::shakeInterval);
  s.state("bombtarget", &FollowerBehavior::bombtarget);
  s.state("leaving", &FollowerBehavior::leaving);
  s.operation("BlowUp", &FollowerBehavior::BlowUp);
  s.operation("FallNow", &FollowerBehavior::FallNow);
  s.operation("Deletus", &FollowerBehavior::Deletus);
  s.operation("Deactivate",
              static_cast<void (FollowerBehavior::*)(float)>(&FollowerBehavior::Deactivate));
}

void FollowerBehavior::onSetUp() {
  ChangeMint();
  GameStateEvents::mintChangedEvent().add(*this,
                                          [this](GameDataTypes::MintVariants) { ChangeMint(); });
}

void FollowerBehavior::ChangeMint() {
  // The shared material: every ball of this template changes colour at once, hidden ones too.
  if (!stuff || !fizzColorData) return;
  platform::MeshRenderer* body = stuff->getComponent<platform::MeshRenderer>();
  const platform::Color* colour = FizzColorData::entryFor(
      fizzColorData->mintCrunchColors, static_cast<int>(data.CoinData().enabledMint));
  if (body && colour) body->material().color = *colour;
}

void FollowerBehavior::onTriggerEnter(platform::Object& other) {
  // Only a seated ball flies: one already on its way keeps the flight it began, and a parked or
  // hidden one stays where it waits, even when the hidden crowd's container, scaled to nothing,
  // holds it at the player.
  if (other.compareTag(tags::BombJumpTrigger) && isSeated()) GoToTargetThenFall(bombtarget);
}

bool FollowerBehavior::isSeated() const {
  return !leaving && stuff && stuff->activeSelf() && node().parent();
}

void FollowerBehavior::Activate(platform::Node& place) {
  if (stuff) stuff->setActive(true);
  // The local pose stays as it was (the last jitter, the template's scale), whatever the slot's
  // world scale is at this moment.
  node().setParent(&place, false);
  node().setLocalPosition(Vec3(0.0f));
  startRoutine<&FollowerBehavior::Shake>();
}

void FollowerBehavior::Deactivate(bool iscrunch) {
  if (stuff) stuff->setActive(false);
  if (iscrunch) Crunch();
  ParkFarAway();
  stopRoutine<&FollowerBehavior::Shake>();
}

void FollowerBehavior::ParkFarAway() {
  platform::Node& n = node();
  n.setPosition(hidePos);
  // Inside a container scaled to nothing (the hidden crowd) no local position reaches hidePos;
  // the ball keeps a finite one, which lies far away again once the container is shown.
  const Vec3 local = n.localPosition();
  if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z))
    n.setLocalPosition(hidePos);
}

void FollowerBehavior::BlowUp() {
  if (platform::Node* slot = node().parent()) slot->object().setTag(std::string(tags::Free));
  Deactivate(true);
}

void FollowerBehavior::Crunch() {
  if (!crunchEffect) return;
  platform::Scene& scene = object().scene();
  platform::Object& effect =
      scene.takeFromPool(*crunchEffect, node().position(), platform::kIdentity);
  scene.putBackLater(*crunchEffect, effect, kCrunchLife);
}

platform::Routine FollowerBehavior::Shake() {
  co_await platform::seconds(platform::rng().range(0.0f, shakeInterval));
  while (true) {
    // Drawn in the order x, y, z.
    node().setLocalEulerAngles(platform::rng().range(Vec3(-shakeRange), Vec3(shakeRange)));
    co_await platform::seconds(shakeInterval);
  }
}

void FollowerBehavior::GoToTargetThenFall(Vec3 target) {
  leaving = true;
  node().setParent(nullptr, true);
  startRoutine<&FollowerBehavior::GoToTargetThenFallLoop>(target);
}

platform::Routine FollowerBehavior::GoToTargetThenFallLoop(Vec3 target) {
  while (true) {
    platform::Node& n = node();
    n.setPosition(
        platform::moveTowards(n.position(), target, kFlightSpeed * platform::time().deltaTime));
    if (platform::distance(n.position(), target) < kArrivalDistance) {
      startRoutine<&FollowerBehavior::Fall>();
      co_return;
    }
    co_await platform::nextFrame();
  }
}

platform::Routine FollowerBehavior::Fall() {
  leaving = true;
  const Vec3 p0 = node().position();
  const Vec3 p1 = p0 + Vec3(0.0f, -kDropDepth, 0.0f);
  float t = 0.0f;
  while (t <= 1.0f) {
    node().setPosition(platform::lerp(p0, p1, t));
    t += kDropRate * platform::time().deltaTime;
    co_await platform::nextFrame();
  }
  if (stuff) stuff->setActive(false);
  object().scene().destroy(object());
  node().setParent(nullptr, true);
}

void FollowerBehavior::FallNow() {
  platform::Node* slot = node().parent();
  if (!slot) return;
  // A slot that also holds a hidden ball stays taken.
  if (slot->childCount() <= 1) slot->object().setTag(std::string(tags::Free));
  node().setParent(nullptr, true);
  std::int32_t& balls = data.PlayerData().playerBalls;
  if (balls >= 3) --balls;  // a fall leaves two; compared, not subtracted, for any count
  startRoutine<&FollowerBehavior::Fall>();
}

void FollowerBehavior::Deletus() { object().scene().destroy(object()); }

void FollowerBehavior::Deactivate(float delay) {
  startRoutine<&FollowerBehavior::DeactivateAfter>(delay);
}

platform::Routine FollowerBehavior::DeactivateAfter(float delay) {
  co_await platform::seconds(delay);
  Deactivate(false);
}

}  // namespace fizzrun

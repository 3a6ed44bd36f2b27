#include "pieces/saw_blade_behavior.h"

#include "data/tags.h"
#include "level/side_placement.h"
#include "pieces/hazard_rules.h"
#include "platform/content/field_bound.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"

namespace fizzrun {

namespace {
// The blades start turned by a whole number of degrees below this, each saw its own.
constexpr int kStartTurnEnd = 180;
}  // namespace

void SawBladeBehavior::describe(platform::Schema<SawBladeBehavior>& s) {
  s.setting("piecePosition", &SawBladeBehavior::piecePosition);
  s.setting("positionOffset", &SawBladeBehavior::positionOffset);
  s.setting("raise", &SawBladeBehavior::raise);
  s.setting("blades", &SawBladeBehavior::blades);
  s.setting("rotateSpeed", &SawBladeBehavior::rotateSpeed);
  // With no interval the saw would cut in every frame the player spends inside; the default, 0,
  // must be set to something else.
  s.setting("damageInterval", &SawBladeBehavior::damageInterval, platform::Bound::positive());
  s.state("isPlayerIn", &SawBladeBehavior::isPlayerIn);
  s.state("timeElapsed", &SawBladeBehavior::timeElapsed);
  s.operation("PlacePos", &SawBladeBehavior::PlacePos);
}

void SawBladeBehavior::onSetUp() {
  Spin(static_cast<float>(platform::rng().range(0, kStartTurnEnd)));
  PlacePos();
}

void SawBladeBehavior::PlacePos() {
  fizzrun::PlacePos(node(), piecePosition, positionOffset);
  platform::Vec3 p = node().localPosition();
  p.y = raise;
  node().setLocalPosition(p);
}

void SawBladeBehavior::Spin(float degrees) {
  // About the blades' own -z axis.
  if (blades)
    blades->setLocalRotation(
        blades->localRotation() *
        glm::angleAxis(glm::radians(-degrees), platform::Vec3(0.0f, 0.0f, 1.0f)));
}

void SawBladeBehavior::onStep() {
  const float dt = platform::time().deltaTime;
  Spin(rotateSpeed * dt);
  timeElapsed -= dt;
  if (timeElapsed > 0.0f) return;
  timeElapsed = damageInterval;
  if (isPlayerIn) {
    std::int32_t& balls = data.PlayerData().playerBalls;
    balls = cutBalls(balls, kCut);
  }
}

void SawBladeBehavior::onTriggerEnter(platform::Object& other) {
  if (!other.compareTag(tags::Player)) return;
  isPlayerIn = true;
  // The first cut comes in this frame's step.
  timeElapsed = 0.0f;
}

void SawBladeBehavior::onTriggerExit(platform::Object& other) {
  if (other.compareTag(tags::Player)) isPlayerIn = false;
}

}  // namespace fizzrun

/*
 * Swaps the crowd for a single shape on contact with a pick-up, and swaps it back once the shared
 * isShapeShrink signal is raised. The contact goes through the layer test and the lock to
 * ChangeShape, which hides the crowd through the PlayerBehavior on the same object. The signal is
 * read in onStep and cleared in onLateStep, so it has to be raised before this component's step to
 * be seen in that frame.
 */
#include "run/shape_behavior.h"

#include "data/tags.h"
#include "platform/core/enum_names.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/haptics.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::ShapeMode;

// A shape's tag is its mode's name.
static_assert(platform::enumName(ShapeMode::Cube) == tags::Cube &&
              platform::enumName(ShapeMode::Circle) == tags::Circle &&
              platform::enumName(ShapeMode::Triangle) == tags::Triangle);

std::optional<ShapeMode> shapeOfTag(std::string_view tag) {
  return platform::parseEnum<ShapeMode>(tag);
}

void ShapeBehavior::describe(platform::Schema<ShapeBehavior>& s) {
  s.setting("CandixCube", &ShapeBehavior::CandixCube);
  s.setting("CandixCircle", &ShapeBehavior::CandixCircle);
  s.setting("CandixTriangle", &ShapeBehavior::CandixTriangle);
  s.setting("DetectLayer", &ShapeBehavior::DetectLayer);
  s.setting("explosion_vfx", &ShapeBehavior::explosion_vfx);
  s.setting("CandixNumber", &ShapeBehavior::CandixNumber);
  s.state("isLockTime", &ShapeBehavior::isLockTime);
  s.state("candixNumberOrigPos", &ShapeBehavior::candixNumberOrigPos);
  s.operation("ResetShape", &ShapeBehavior::ResetShape);
  s.operation("ExplosionVFX", &ShapeBehavior::ExplosionVFX);
}

// The number's resting place is stored here, before a contact can lower it, because ResetShape
// puts it back there.
void ShapeBehavior::onSetUp() {
  if (CandixNumber) candixNumberOrigPos = CandixNumber->localPosition();
  if (explosion_vfx) object().scene().fillPool(*explosion_vfx, kBurstsReady);
}

// Layer 3 gives bit 8, so a mask of 12 accepts it (12 & 8 = 8) and a mask of 4 does not. The range
// check comes first because a shift by a negative count or by 32 and more is undefined.
bool ShapeBehavior::IsInLayerMask(const platform::Object& obj, std::int32_t layerMask) {
  const int layer = obj.layer();
  if (layer < 0 || layer > 31) return false;
  const auto bit = static_cast<std::int32_t>(std::uint32_t{1} << layer);
  return (layerMask & bit) > 0;
}

void ShapeBehavior::onTriggerEnter(platform::Object& other) {
  // A contact during the lock is dropped whole, so that pick-up stays active.
  if (!IsInLayerMask(other, DetectLayer) || isLockTime) return;
  ChangeShape(other);
  if (CandixNumber)
    CandixNumber->setLocalPosition(
        platform::Vec3(candixNumberOrigPos.x, kNumberOnShapeY, candixNumberOrigPos.z));
  platform::haptics().impact(platform::HapticImpact::Medium);
  startRoutine<&ShapeBehavior::lockTime>();
}

void ShapeBehavior::ChangeShape(platform::Object& other) {
  ExplosionVFX();
  // HideSlots scales the slots' container to zero and leaves the followers alone, so the crowd
  // keeps following the ball count while a shape is shown.
  if (PlayerBehavior* player = object().getComponent<PlayerBehavior>()) player->HideSlots();
  // Clearing all three first leaves at most one shape active when a second is taken before a wall.
  HideAllShapes();
  // A tag that names no shape shows none: the crowd is hidden all the same.
  if (const std::optional<ShapeMode> shape = shapeOfTag(other.tag())) {
    // Whatever is neither Cube nor Circle ends at the triangle, so a further mode would need its
    // own case here.
    const platform::ObjectRef& chosen = *shape == ShapeMode::Cube     ? CandixCube
                                        : *shape == ShapeMode::Circle ? CandixCircle
                                                                      : CandixTriangle;
    if (chosen) chosen->setActive(true);
  }
  // The side taken cannot be taken again.
  other.setActive(false);
}

void ShapeBehavior::ExplosionVFX() {
  if (!explosion_vfx) return;
  platform::Scene& scene = object().scene();
  platform::Object& burst = scene.takeFromPool(
      *explosion_vfx, node().position() + platform::Vec3(0.0f, kBurstRise, 0.0f),
      platform::kIdentity);
  scene.putBackLater(*explosion_vfx, burst, kBurstLife);
}

void ShapeBehavior::HideAllShapes() {
  for (const platform::ObjectRef* shape : {&CandixCube, &CandixCircle, &CandixTriangle})
    if (*shape) (*shape)->setActive(false);
}

// Leaves the crowd as it is; bringing it back is ShowSlots' work.
void ShapeBehavior::ResetShape() {
  HideAllShapes();
  if (CandixNumber) CandixNumber->setLocalPosition(candixNumberOrigPos);
}

platform::Routine ShapeBehavior::lockTime() {
  isLockTime = true;
  co_await platform::seconds(kLockTime);
  isLockTime = false;
}

void ShapeBehavior::onStep() {
  if (data.PlayerData().isShapeShrink) startRoutine<&ShapeBehavior::delayShowSlotsPassWall>();
}

// The first wait runs in scaled time: 0.1 s at scale 0.2 lasts about 0.5 s on the clock. The
// second, at normal speed, adds 0.5 s, so the crowd returns about one second after the signal.
platform::Routine ShapeBehavior::delayShowSlotsPassWall() {
  platform::time().timeScale = kSlowMotionScale;
  co_await platform::seconds(kSlowMotionTime);
  // Sets normal speed outright, whatever scale held before the pass.
  platform::time().timeScale = 1.0f;
  co_await platform::seconds(kCrowdBackAfter);
  if (PlayerBehavior* player = object().getComponent<PlayerBehavior>()) player->ShowSlots();
  // The shape has shrunk away: the player goes on with no shape, as before the gate.
  ResetShape();
}

// Late in the frame, so the signal of a wall starts one pass and lasts one frame.
void ShapeBehavior::onLateStep() { data.PlayerData().isShapeShrink = false; }

}  // namespace fizzrun

#pragma once
// The player's shapes: passing a shape gate's side turns the crowd into one shape object (a
// cube, a circle or a triangle) with the ball number lowered onto it; reaching a shape wall
// runs the pass: a moment of slow motion, the shape shrinking away, the crowd back.
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/content/template.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

// The shape a tag names ("Cube", "Circle", "Triangle"), or none.
std::optional<GameDataTypes::ShapeMode> shapeOfTag(std::string_view tag);

class ShapeBehavior : public platform::Component {
 public:
  // Settings.
  platform::ObjectRef CandixCube;
  platform::ObjectRef CandixCircle;
  platform::ObjectRef CandixTriangle;
  std::int32_t DetectLayer = 0;  // the layers of shape pick-ups, one bit each
  platform::AssetRef<platform::Template> explosion_vfx;
  platform::NodeRef CandixNumber;

  // State.
  bool isLockTime = false;
  platform::Vec3 candixNumberOrigPos{0.0f};

  // How long a second shape is ignored after one was taken (the other side of the same gate).
  static constexpr float kLockTime = 1.0f;
  // The burst of a shape change: how far above the player, and how long it stays.
  static constexpr float kBurstRise = 1.0f;
  static constexpr float kBurstLife = 2.0f;
  // Bursts made at the load: a gate's and the wall's after it may be in the air together.
  static constexpr int kBurstsReady = 2;
  // Where the number sits while a shape is shown: on the shape.
  static constexpr float kNumberOnShapeY = 0.1f;
  // The pass at a wall: this time scale for this long (scaled), then normal speed for a while
  // before the crowd comes back.
  static constexpr float kSlowMotionScale = 0.2f;
  static constexpr float kSlowMotionTime = 0.1f;
  static constexpr float kCrowdBackAfter = 0.5f;

  static void describe(platform::Schema<ShapeBehavior>& s);
  void onSetUp() override;
  void onStep() override;
  void onLateStep() override;
  void onTriggerEnter(platform::Object& other) override;

  void ChangeShape(platform::Object& other);
  void ResetShape();
  void ExplosionVFX();
  // The test on a signed 32-bit mask: a layer's bit must make it positive, so layer 31 (the sign
  // bit) never counts.
  static bool IsInLayerMask(const platform::Object& obj, std::int32_t layerMask);

 private:
  platform::Routine delayShowSlotsPassWall();
  platform::Routine lockTime();
  void HideAllShapes();

  Data data;
};

}  // namespace fizzrun

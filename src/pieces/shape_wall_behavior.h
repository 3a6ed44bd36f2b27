#pragma once
// A shape wall: one shape cut into a wall across the track, and its volume object, where the
// verifier sits, tagged with the shape's name (in the game's template the wall is its own volume
// object). Which cut-out shows and the volume's tag are written into the level by
// `fizzrun-author shapes`; in play the wall only notes the player.
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class ShapeWallBehavior : public platform::Component {
 public:
  GameDataTypes::ShapeMode Mode = GameDataTypes::ShapeMode::Cube;
  platform::ObjectRef Cube;
  platform::ObjectRef Circle;
  platform::ObjectRef Triangle;
  platform::ObjectRef WallCollider;

  static void describe(platform::Schema<ShapeWallBehavior>& s);
  void onTriggerEnter(platform::Object& other) override;
};

}  // namespace fizzrun

#include "pieces/fall_obstacle_behavior.h"

#include "data/tags.h"
#include "level/side_placement.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "run/player_behavior.h"

namespace fizzrun {

void FallObstacleBehavior::describe(platform::Schema<FallObstacleBehavior>& s) {
  s.setting("piecePosition", &FallObstacleBehavior::piecePosition);
  s.setting("positionOffset", &FallObstacleBehavior::positionOffset);
  s.operation("PlacePos", &FallObstacleBehavior::PlacePos);
}

// In the creation hook, before the road is cut: a hole cut under the obstacle moves with it.
void FallObstacleBehavior::onCreate() { PlacePos(); }

void FallObstacleBehavior::PlacePos() { fizzrun::PlacePos(node(), piecePosition, positionOffset); }

void FallObstacleBehavior::onTriggerEnter(platform::Object& other) {
  if (!other.compareTag(tags::Player)) return;
  if (PlayerBehavior::instance) PlayerBehavior::instance->Fell(node().position());
  object().scene().destroy(object());
}

}  // namespace fizzrun

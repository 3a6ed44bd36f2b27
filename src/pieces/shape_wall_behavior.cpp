/*
 * Exposes the wall's shape, its three cut-out objects and its volume object as settings, and
 * writes a debug log line when an object with the player tag enters; it changes no state.
 */
#include "pieces/shape_wall_behavior.h"

#include "data/tags.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace fizzrun {

void ShapeWallBehavior::describe(platform::Schema<ShapeWallBehavior>& s) {
  s.setting("Mode", &ShapeWallBehavior::Mode);
  s.setting("Cube", &ShapeWallBehavior::Cube);
  s.setting("Circle", &ShapeWallBehavior::Circle);
  s.setting("Triangle", &ShapeWallBehavior::Triangle);
  s.setting("WallCollider", &ShapeWallBehavior::WallCollider);
}

void ShapeWallBehavior::onTriggerEnter(platform::Object& other) {
  if (other.compareTag(tags::Player)) platform::log::debug("Shape wall collide");
}

}  // namespace fizzrun

/*
 * Passes the player's entry and exit on to the hammer in `parent`, which decides about damage;
 * other objects, or a volume with no parent, change nothing.
 */
#include "pieces/enemy_trigger_behavior.h"

#include "data/tags.h"
#include "platform/scene/object.h"

namespace fizzrun {

void EnemyTriggerBehavior::describe(platform::Schema<EnemyTriggerBehavior>& s) {
  s.setting("parent", &EnemyTriggerBehavior::parent);
}

void EnemyTriggerBehavior::onTriggerEnter(platform::Object& other) {
  if (other.compareTag(tags::Player) && parent) parent->PlayerIn();
}

void EnemyTriggerBehavior::onTriggerExit(platform::Object& other) {
  if (other.compareTag(tags::Player) && parent) parent->PlayerOut();
}

}  // namespace fizzrun

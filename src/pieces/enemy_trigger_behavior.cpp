#include "pieces/enemy_trigger_behavior.h"

#include "platform/scene/object.h"

namespace fizzrun {

void EnemyTriggerBehavior::describe(platform::Schema<EnemyTriggerBehavior>& s) {
  s.setting("parent", &EnemyTriggerBehavior::parent);
}

void EnemyTriggerBehavior::onTriggerEnter(platform::Object& other) {
  if (other.compareTag("Player") && parent) parent->PlayerIn();
}

void EnemyTriggerBehavior::onTriggerExit(platform::Object& other) {
  if (other.compareTag("Player") && parent) parent->PlayerOut();
}

}  // namespace fizzrun

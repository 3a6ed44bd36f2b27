#pragma once
// The hammer's hit volume: it tells its hammer when the player comes in and goes out.
#include "pieces/enemy_behavior.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class EnemyTriggerBehavior : public platform::Component {
 public:
  platform::Ref<EnemyBehavior> parent;

  static void describe(platform::Schema<EnemyTriggerBehavior>& s);
  void onTriggerEnter(platform::Object& other) override;
  void onTriggerExit(platform::Object& other) override;
};

}  // namespace fizzrun

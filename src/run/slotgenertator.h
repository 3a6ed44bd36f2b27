#pragma once
// Sits on the player's slot container and names the player whose slots they are. It does nothing
// at run time: its GenerateSlots is the authoring command `fizzrun-author slots FILE`, which
// orders the container's children (nearest in height first, then nearest, then child order),
// names them slot0, slot1, ..., tags them "free" and writes them into the player's playerSlots.
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "run/player_behavior.h"

namespace fizzrun {

class slotgenertator : public platform::Component {
 public:
  platform::Ref<PlayerBehavior> player;

  static void describe(platform::Schema<slotgenertator>& s) {
    s.setting("player", &slotgenertator::player);
  }
};

}  // namespace fizzrun

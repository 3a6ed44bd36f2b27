#pragma once
// `fizzrun-author slots FILE`: the slot generator of the player's crowd. In a scene or template
// file, every object that carries a `slotgenertator` has its children ordered as the crowd fills
// them: smallest height difference from the container first, then nearest, then child order.
// Each becomes "slot" + its index by name, is tagged "free", gets an id if it has none, and the
// player the generator names takes the ordered list as its `playerSlots`.
#include <string>

#include "platform/content/content_document.h"

namespace fizzrun {

struct SlotGeneration {
  int containers = 0;
  int slots = 0;
};

// Throws ContentError (naming the file, the object and the field) when a generator names no
// player with a PlayerBehavior, or its container has no children.
SlotGeneration generateSlots(platform::ContentDocument& document, const std::string& shownPath);

}  // namespace fizzrun

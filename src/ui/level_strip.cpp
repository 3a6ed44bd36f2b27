// The level strip: the block of five levels that holds the one being played, numbered from 1,
// the ones cleared, the one played and the ones to come, and the gift on the block's last slot.
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "ui/ui_manager.h"

namespace fizzrun {

namespace {
// A gift comes every fifth level, so the strip shows the levels five at a time.
constexpr int kLevelsPerBlock = 5;
}  // namespace

LevelStripSlot levelStripSlot(int levelsCleared, int slot, int slotCount) {
  const int base = levelsCleared / kLevelsPerBlock * kLevelsPerBlock + 1;
  const int playing = levelsCleared % kLevelsPerBlock;
  LevelStripSlot out;
  if (slot == slotCount - 1) {
    out.look = LevelStripSlot::Look::Gift;
    return out;
  }
  out.number = static_cast<long long>(base) + slot;
  out.look = slot == playing  ? LevelStripSlot::Look::Active
             : slot < playing ? LevelStripSlot::Look::Finished
                              : LevelStripSlot::Look::Incoming;
  return out;
}

void UIManager::DrawLevelStrip() {
  const int cleared = data.LevelData().continousLevel;
  const int count = static_cast<int>(levels.size());
  for (int j = 0; j < count; ++j) {
    platform::Image* image = levels[static_cast<std::size_t>(j)].get();
    if (!image) continue;
    const LevelStripSlot slot = levelStripSlot(cleared, j, count);
    using Look = LevelStripSlot::Look;
    switch (slot.look) {
      case Look::Active: image->picture = activeLevel; break;
      case Look::Finished: image->picture = finishedLevel; break;
      case Look::Incoming: image->picture = incomingLevel; break;
      case Look::Gift: image->picture = giftLevel; break;
    }
    platform::Node* first = image->node().child(0);
    if (platform::Text* label = first ? first->object().getComponent<platform::Text>() : nullptr)
      label->text = slot.number > 0 ? std::to_string(slot.number) : std::string();
  }
}

}  // namespace fizzrun

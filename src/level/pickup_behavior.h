#pragma once
// An arithmetic gate: two panels side by side, each an operation and a number (x3, +10, /2, -5).
// The panel the player passes through changes the ball count once; then the gate is used.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fizzrun {

class PickupBehavior : public platform::Component {
 public:
  enum class PartMode : std::int32_t { Multiply = 0, Add = 1, Divide = 2 };
  enum class PartNum : std::int32_t { First = 0, Second = 1 };

  // Settings.
  PartMode leftPanelMode = PartMode::Multiply;
  std::int32_t leftPanelNumber = 0;
  PartMode rightPanelMode = PartMode::Multiply;
  std::int32_t rightPanelNumber = 0;
  platform::Color minusColor{1.0f};
  platform::Color plusColor{1.0f};
  platform::AssetRef<platform::Font> minusFontAsset;
  platform::AssetRef<platform::Font> plusFontAsset;
  platform::Ref<platform::Text> part1label;
  platform::Ref<platform::Text> part2label;
  platform::Ref<platform::Image> part1BG;
  platform::Ref<platform::Image> part2BG;
  std::vector<platform::ObjectRef> colliders;  // 0: the left panel's volume, 1: the right one's
  std::vector<platform::ObjectRef> pillars;    // 0: the left pillar, 1: the right one

  // State.
  bool hasPickupbeenPickedup = false;

  static void describe(platform::Schema<PickupBehavior>& s);
  void onSetUp() override;

  // Applies panel `num` to the ball count, clamped to 1..1000; only the first call counts.
  void Pickup(PartNum num);
  // Writes both panels' texts and looks, and hides a panel whose number is 0.
  void FillInText();

  // What a panel reads: the mode's symbol and the number, or a negative number alone.
  static std::string PanelText(PartMode mode, std::int32_t number);
  // A panel takes balls away when its number is negative or it divides.
  static bool IsLosing(PartMode mode, std::int32_t number);

 private:
  void FillInPanel(std::int32_t number, PartMode mode, platform::Text* label,
                   platform::Image* background, std::size_t index);
  Data data;
};

}  // namespace fizzrun

namespace platform {
template <>
struct EnumNames<fizzrun::PickupBehavior::PartMode> {
  static constexpr std::array<std::string_view, 3> names{"Multiply", "Add", "Divide"};
};
template <>
struct EnumNames<fizzrun::PickupBehavior::PartNum> {
  static constexpr std::array<std::string_view, 2> names{"First", "Second"};
};
}  // namespace platform

/*
 * Turns two pairs of mode and number into what a gate shows and what it does to the ball count.
 * Shortly after set-up, FillInText dresses both panels and switches off the parts of one whose
 * number is 0. Pickup later applies the chosen panel to the player data, sets a gain or loss flag
 * in the effect data and switches off the gate's volumes. Display and arithmetic branch on the
 * mode separately, so a new mode must be added to both.
 */
#include "level/pickup_behavior.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace fizzrun {
namespace {
// The panels' texts are written a moment after the gate starts.
constexpr float kFillInTextDelay = 0.1f;
// The crowd a gate can leave.
constexpr std::int64_t kFewestBalls = 1;
constexpr std::int64_t kMostBalls = 1000;
}  // namespace

void PickupBehavior::describe(platform::Schema<PickupBehavior>& s) {
  s.setting("leftPanelMode", &PickupBehavior::leftPanelMode);
  s.setting("leftPanelNumber", &PickupBehavior::leftPanelNumber);
  s.setting("rightPanelMode", &PickupBehavior::rightPanelMode);
  s.setting("rightPanelNumber", &PickupBehavior::rightPanelNumber);
  s.setting("minusColor", &PickupBehavior::minusColor);
  s.setting("plusColor", &PickupBehavior::plusColor);
  s.setting("minusFontAsset", &PickupBehavior::minusFontAsset);
  s.setting("plusFontAsset", &PickupBehavior::plusFontAsset);
  s.setting("part1label", &PickupBehavior::part1label);
  s.setting("part2label", &PickupBehavior::part2label);
  s.setting("part1BG", &PickupBehavior::part1BG);
  s.setting("part2BG", &PickupBehavior::part2BG);
  s.setting("colliders", &PickupBehavior::colliders);
  s.setting("pillars", &PickupBehavior::pillars);
  s.state("hasPickupbeenPickedup", &PickupBehavior::hasPickupbeenPickedup);
  s.operation("Pickup", &PickupBehavior::Pickup);
  s.operation("FillInText", &PickupBehavior::FillInText);
}

void PickupBehavior::onSetUp() { scheduleCall<&PickupBehavior::FillInText>(kFillInTextDelay); }

std::string PickupBehavior::PanelText(PartMode mode, std::int32_t number) {
  // The number brings its own minus sign, so -5 reads "-5" even on a Multiply panel.
  if (number < 0) return std::to_string(number);
  const char* symbol = mode == PartMode::Multiply ? "x" : mode == PartMode::Add ? "+" : "/";
  return symbol + std::to_string(number);
}

bool PickupBehavior::IsLosing(PartMode mode, std::int32_t number) {
  return number < 0 || mode == PartMode::Divide;
}

void PickupBehavior::FillInText() {
  FillInPanel(leftPanelNumber, leftPanelMode, part1label.get(), part1BG.get(), 0);
  FillInPanel(rightPanelNumber, rightPanelMode, part2label.get(), part2BG.get(), 1);
}

void PickupBehavior::FillInPanel(std::int32_t number, PartMode mode, platform::Text* label,
                                 platform::Image* background, std::size_t index) {
  if (label) label->text = PanelText(mode, number);
  const bool shown = number != 0;
  // The label's parent is switched, so whatever else hangs under it goes too.
  if (label && label->node().parent()) label->node().parent()->object().setActive(shown);
  // The lists may be short or hold empty entries; a missing part is skipped.
  if (index < colliders.size() && colliders[index]) colliders[index]->setActive(shown);
  if (index < pillars.size() && pillars[index]) pillars[index]->setActive(shown);
  if (!shown) return;
  const bool losing = IsLosing(mode, number);
  if (background) background->color = losing ? minusColor : plusColor;
  if (label) label->font = losing ? minusFontAsset : plusFontAsset;
}

void PickupBehavior::Pickup(PartNum num) {
  // Both volumes may report the player; the first one decides.
  if (hasPickupbeenPickedup) return;
  hasPickupbeenPickedup = true;
  const bool second = num == PartNum::Second;
  const std::int64_t n = second ? rightPanelNumber : leftPanelNumber;
  const PartMode mode = second ? rightPanelMode : leftPanelMode;
  EffectData& effects = data.EffectData();
  // In 64 bits: a large panel number times a large count does not fit in 32.
  std::int64_t c = data.PlayerData().playerBalls;
  // The sign is tested before the mode: -5 on a Multiply panel takes 20 balls to 15, not to -100.
  if (n < 0) {
    c += n;
    effects.acCountNegative = true;
  } else if (mode == PartMode::Multiply) {
    c *= n;
    effects.acCountPositive = true;
  } else if (mode == PartMode::Divide) {
    // Whole division drops the remainder, so 7 / 2 leaves 3. A result of 0 is raised to 1 by the
    // clamp below.
    c = n == 0 ? 0 : c / n;
    effects.acCountNegative = true;
  } else {
    c += n;
    effects.acCountPositive = true;
  }
  // Clamped before narrowing, so the cast always fits: 400 x 3 is held at 1000, and 3 - 5 at 1.
  data.PlayerData().playerBalls =
      static_cast<std::int32_t>(std::clamp(c, kFewestBalls, kMostBalls));
  for (const platform::ObjectRef& collider : colliders)
    if (collider) collider->setActive(false);
}

}  // namespace fizzrun

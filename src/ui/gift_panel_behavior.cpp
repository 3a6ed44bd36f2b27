#include "ui/gift_panel_behavior.h"

#include <algorithm>
#include <string>

#include "data/skin_rules.h"
#include "platform/animation/animator.h"
#include "platform/core/random.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "ui/converter_helper.h"

namespace fizzrun {
namespace {

std::size_t listLength(const platform::Json& c, const char* name) {
  const auto it = c.find(name);
  return it != c.end() && it->is_array() ? it->size() : 0;
}

void trigger(platform::Button& button, const char* name) {
  if (auto* animator = button.object().getComponent<platform::Animator>())
    animator->SetTrigger(name);
}

}  // namespace

void GiftPanelBehavior::describe(platform::Schema<GiftPanelBehavior>& s) {
  s.setting("maxTries", &GiftPanelBehavior::maxTries, platform::Bound::atLeast(1));
  // A chest draws its amount from the list by index.
  s.setting("possibleGiftAmounts", &GiftPanelBehavior::possibleGiftAmounts,
            platform::Bound::atLeast(0).withItems(1));
  s.setting("diamondsAddedPerDiamond", &GiftPanelBehavior::diamondsAddedPerDiamond,
            platform::Bound::atLeast(1));
  s.setting("diamondAmount", &GiftPanelBehavior::diamondAmount);
  s.setting("diamondIcon", &GiftPanelBehavior::diamondIcon);
  s.setting("diamondText", &GiftPanelBehavior::diamondText);
  s.setting("rewardLabels", &GiftPanelBehavior::rewardLabels);
  s.setting("rewardButtons", &GiftPanelBehavior::rewardButtons);
  s.setting("nextButton", &GiftPanelBehavior::nextButton);
  s.rule("rewardButtons",
         "every chest needs its label: rewardLabels and rewardButtons must be "
         "as long as each other",
         [](const platform::Json& c) {
           return listLength(c, "rewardLabels") == listLength(c, "rewardButtons");
         });
  // More tries than chests, or none, would never show Next.
  s.rule("maxTries", "maxTries must not pass the number of chests", [](const platform::Json& c) {
    const auto it = c.find("maxTries");
    const double tries = it != c.end() && it->is_number() ? it->get<double>() : 1.0;
    return tries <= static_cast<double>(listLength(c, "rewardButtons"));
  });
  s.state("tries", &GiftPanelBehavior::tries);
  s.state("amounts", &GiftPanelBehavior::amounts);
  s.operation("SelectGift", &GiftPanelBehavior::SelectGift);
}

void GiftPanelBehavior::onSetUp() {
  amounts.clear();
  const int kinds = static_cast<int>(possibleGiftAmounts.size());
  for (const platform::Ref<platform::Text>& label : rewardLabels) {
    // Drawn for each chest on its own: two chests may hold the same amount.
    const std::int32_t amount =
        kinds > 0 ? possibleGiftAmounts[static_cast<std::size_t>(platform::rng().range(0, kinds))]
                  : 0;
    amounts.push_back(amount);
    if (label) label->text = std::to_string(amount);
  }
  flights_.reserve(64);
  DrawCounter();
}

void GiftPanelBehavior::SelectGift(std::int32_t giftSelected) {
  if (giftSelected < 0 || static_cast<std::size_t>(giftSelected) >= rewardButtons.size() ||
      static_cast<std::size_t>(giftSelected) >= amounts.size() || tries >= maxTries)
    return;
  const auto i = static_cast<std::size_t>(giftSelected);
  platform::Button* button = rewardButtons[i].get();
  if (!button || !button->interactable) return;
  const platform::Text* label = i < rewardLabels.size() ? rewardLabels[i].get() : nullptr;
  if (label) label->object().setActive(true);
  trigger(*button, "Open");
  button->interactable = false;
  // The whole chest is paid and saved now; what flies only shows it. Credited on arrival, the
  // diamonds still flying when Next reloads the scene were lost, and a chest of 25 at 10 a
  // diamond paid 20.
  const std::int32_t value = amounts[i];
  SkinRules::SetDiamonds(data.CoinData().current_diamonds + static_cast<float>(value));
  unlaunched_ += value;
  // The diamonds leave from the chest as the latest layout placed it: the label, shown only
  // now, has not been laid out yet.
  platform::Vec3 from(0.0f);
  if (const auto* chest = button->object().getComponent<platform::RectNode>())
    from = platform::Vec3(chest->screenRect().centre().x, chest->screenRect().centre().y, 1.0f);
  startRoutine<&GiftPanelBehavior::ShootDiamonds>(from, value);
  tries += 1;
  if (tries == maxTries) {
    for (const platform::Ref<platform::Button>& b : rewardButtons) {
      if (!b) continue;
      b->interactable = false;
      trigger(*b, "noanim");
    }
    if (nextButton) nextButton->setActive(true);
  }
  DrawCounter();
}

platform::Routine GiftPanelBehavior::ShootDiamonds(platform::Vec3 fromPixels, std::int32_t value) {
  std::int32_t left = value;
  while (left > 0) {
    // Each diamond shows diamondsAddedPerDiamond; the last shows what remains.
    const std::int32_t add = std::min(left, diamondsAddedPerDiamond);
    left -= add;
    unlaunched_ -= add;
    if (diamondAmount && diamondIcon) {
      CounterFlight& flight = CounterFlight::FromPixels(*diamondIcon, *diamondAmount, fromPixels);
      flight.add = add;
      flight.creditOnArrival = false;
      flights_.emplace_back(&flight);
    }
    co_await platform::seconds(kShootEvery);
  }
}

void GiftPanelBehavior::onStep() { DrawCounter(); }

void GiftPanelBehavior::DrawCounter() {
  std::erase_if(flights_, [](const platform::Ref<CounterFlight>& f) { return !f; });
  float pending = static_cast<float>(unlaunched_);
  for (const platform::Ref<CounterFlight>& f : flights_) pending += static_cast<float>(f->add);
  const float balance = data.CoinData().current_diamonds - pending;
  if (balance == shown_ || !diamondText) return;
  shown_ = balance;
  diamondText->text = ConverterHelper::plainText(balance);
}

}  // namespace fizzrun

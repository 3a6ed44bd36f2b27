#pragma once
// What the two skin-progress panels share: the meter's share of the price, its percentage text
// and the pause before the next button shows after a purchase.
#include <string>

namespace fizzrun {

struct SkinProgressMeter {
  // After a purchase the next button shows this much later.
  static constexpr float kNextDelay = 0.3f;

  // `amount` over `price`; 0 without a price, which no meter can be measured against.
  static float Share(float amount, float price);
  // A percentage as the meter's label shows it, rounded to a whole number: "46%".
  static std::string Percent(float percent);
};

}  // namespace fizzrun

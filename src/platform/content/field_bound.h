#pragma once
// A bound a setting's value must keep because the code relies on it: a rate a loop waits on, a
// duration, a divisor, a price, a list that is read by index. Declared beside the setting in
// `describe`, checked wherever the field is read (content, and the driver's `set`), so a value
// past it stops loading with one line instead of a loop that never ends.
//
//   s.setting("playerMoveSpeed", &PellixBehavior::playerMoveSpeed, Bound::positive());
//   s.setting("Cost", &MainMenuHandler::Cost, Bound::atLeast(0).withItems(1));
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/core/float_text.h"

namespace platform {

struct Bound {
  // Numbers, and each number of a list.
  double low = -std::numeric_limits<double>::infinity();
  bool lowIncluded = true;
  double high = std::numeric_limits<double>::infinity();
  std::size_t fewestItems = 0;  // lists and texts

  // Rates, speeds, durations and divisors: a loop moving by zero never ends.
  static Bound positive() { return {0.0, false}; }
  static Bound atLeast(double least) { return {least, true}; }
  static Bound between(double least, double most) { return {least, true, most}; }
  static Bound notEmpty() { return Bound{}.withItems(1); }
  // The same bound on each item of a list that must hold at least `fewest` of them.
  Bound withItems(std::size_t fewest) const {
    Bound b = *this;
    b.fewestItems = fewest;
    return b;
  }

  template <class F>
  bool holds(const F& value) const {
    if constexpr (std::is_enum_v<F>) {
      return holds(static_cast<std::underlying_type_t<F>>(value));
    } else if constexpr (std::is_arithmetic_v<F>) {
      const double v = static_cast<double>(value);
      return (lowIncluded ? v >= low : v > low) && v <= high;
    } else {
      static_assert(
          requires { value.size(); }, "a bound holds numbers, enums, lists and texts");
      if (value.size() < fewestItems) return false;
      if constexpr (std::is_arithmetic_v<typename F::value_type> && !std::is_same_v<F, std::string>)
        for (const auto& item : value)  // a flag list's item is a proxy in some libraries
          if (!holds(static_cast<typename F::value_type>(item))) return false;
      return true;
    }
  }

  // What the value must do, for the error line: "must be above 0", "must not be empty".
  std::string rule() const {
    const auto text = [](double v) { return shortestText(static_cast<float>(v)); };
    std::string number;
    if (std::isfinite(low) && std::isfinite(high))
      number = "within " + text(low) + ".." + text(high);
    else if (std::isfinite(high))
      number = "at most " + text(high);
    else if (std::isfinite(low))
      number = (lowIncluded ? "at least " : "above ") + text(low);
    if (fewestItems == 0) return "must be " + number;
    const std::string items = fewestItems == 1
                                  ? std::string("must not be empty")
                                  : "must hold at least " + std::to_string(fewestItems) + " items";
    return number.empty() ? items : items + ", each " + number;
  }
};

}  // namespace platform

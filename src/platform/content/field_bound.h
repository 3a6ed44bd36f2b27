#pragma once
// A bound a setting's value must keep because the code relies on it: a rate a loop waits on, a
// duration, a divisor, a price, a list that is read by index. Declared beside the setting in
// `describe`, checked wherever the field is read (content, and the driver's `set`), so a value
// past it stops loading with one line instead of a loop that never ends.
//
//   s.setting("playerMoveSpeed", &PellixBehavior::playerMoveSpeed, Bound::positive());
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/core/float_text.h"

namespace platform {

struct Bound {
  double low = -std::numeric_limits<double>::infinity();
  bool lowIncluded = true;
  double high = std::numeric_limits<double>::infinity();
  std::size_t fewestItems = 0;  // lists and texts

  // Rates, speeds, durations and divisors: a loop moving by zero never ends.
  static Bound positive() { return {0.0, false}; }
  static Bound atLeast(double least) { return {least, true}; }
  static Bound between(double least, double most) { return {least, true, most}; }
  static Bound notEmpty() {
    Bound b;
    b.fewestItems = 1;
    return b;
  }

  template <class F>
  bool holds(const F& value) const {
    if constexpr (std::is_arithmetic_v<F>) {
      const double v = static_cast<double>(value);
      return (lowIncluded ? v >= low : v > low) && v <= high;
    } else {
      static_assert(
          requires { value.size(); }, "a bound holds numbers, lists and texts");
      return value.size() >= fewestItems;
    }
  }

  // What the value must do, for the error line: "must be above 0", "must not be empty".
  std::string rule() const {
    if (fewestItems > 0) return "must not be empty";
    const auto text = [](double v) { return shortestText(static_cast<float>(v)); };
    if (std::isfinite(low) && std::isfinite(high))
      return "must be within " + text(low) + ".." + text(high);
    if (std::isfinite(high)) return "must be at most " + text(high);
    return (lowIncluded ? "must be at least " : "must be above ") + text(low);
  }
};

}  // namespace platform

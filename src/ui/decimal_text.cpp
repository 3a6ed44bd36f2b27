#include "ui/decimal_text.h"

#include <cmath>
#include <cstdint>

#include "platform/core/float_text.h"

namespace fizzrun {

namespace {
// Beyond this a float has no fraction left and the digits would only be made up.
constexpr float kWholeDigitsUpTo = 16777216.0f;  // 2^24
}  // namespace

std::string decimalText(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == std::floor(value) && std::fabs(value) <= kWholeDigitsUpTo)
    return std::to_string(static_cast<std::int64_t>(value));
  return platform::shortestText(value);
}

}  // namespace fizzrun

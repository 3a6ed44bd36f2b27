/*
 * Subtracts in 64 bits, then clamps to 1..INT32_MAX: 25 less 10 gives 15, 5 less 10 gives 1.
 */
#include "pieces/hazard_rules.h"

#include <algorithm>

namespace fizzrun {

std::int32_t cutBalls(std::int32_t balls, std::int32_t amount) {
  const std::int64_t left = std::int64_t{balls} - std::int64_t{amount};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 1, INT32_MAX));
}

}  // namespace fizzrun

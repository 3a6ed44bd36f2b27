#pragma once
// The cut hammers and saw blades share: it never leaves fewer than one ball.
#include <cstdint>

namespace fizzrun {

// The count after losing `amount` balls, never below 1 (a count of 0 after a shape wall comes
// back to 1), worked wide so that no count and no amount overflows.
std::int32_t cutBalls(std::int32_t balls, std::int32_t amount);

}  // namespace fizzrun

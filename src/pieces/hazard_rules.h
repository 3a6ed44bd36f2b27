#pragma once
// What hammers and saw blades share: the cut that never leaves fewer than one ball, and the
// checks that keep their authored numbers from turning a cut into something else.
#include <cstdint>
#include <string_view>

#include "platform/content/json_number.h"

namespace fizzrun {

// The count after losing `amount` balls, never below 1 (a count of 0 after a shape wall comes
// back to 1), worked wide so that no count and no amount overflows.
std::int32_t cutBalls(std::int32_t balls, std::int32_t amount);

// Whether the component entry's number `field` is at least (or, with `strictly`, above) `bound`;
// an entry without the field holds when `whenMissing`.
bool settingAtLeast(const platform::Json& entry, std::string_view field, double bound,
                    bool whenMissing, bool strictly = false);

}  // namespace fizzrun

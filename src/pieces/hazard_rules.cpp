#include "pieces/hazard_rules.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace fizzrun {

std::int32_t cutBalls(std::int32_t balls, std::int32_t amount) {
  const std::int64_t left = std::int64_t{balls} - std::int64_t{amount};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 1, INT32_MAX));
}

bool settingAtLeast(const platform::Json& entry, std::string_view field, double bound,
                    bool whenMissing, bool strictly) {
  const auto it = entry.find(std::string(field));
  if (it == entry.end()) return whenMissing;
  // A value of another kind is the field's own codec's error.
  if (!it->is_number()) return true;
  const double v = it->get<double>();
  return strictly ? v > bound : v >= bound;
}

}  // namespace fizzrun

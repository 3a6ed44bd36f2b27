#pragma once
// The one seeded random source of a run; the same seed gives the same run everywhere.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1);
  void seed(std::uint64_t seed);

  // An integer in [a, b), b excluded; a when b <= a.
  int range(int a, int b);
  // A float in [a, b], both ends included.
  float range(float a, float b);
  // A uniformly distributed point inside the unit circle.
  Vec2 insideUnitCircle();
  // A float in [0, 1].
  float value();

 private:
  std::uint32_t next();
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

// The run's generator, seeded by the app (`--seed`).
Random& rng();

}  // namespace platform

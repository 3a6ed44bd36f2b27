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
  // Each coordinate in [low, high] of its axis, both ends included: the same three draws as
  // range(low.x, high.x), then y, then z, in one call.
  Vec3 range(const Vec3& low, const Vec3& high);
  // A uniformly distributed point inside the unit circle.
  Vec2 insideUnitCircle();
  // A float in [0, 1].
  float value();

 private:
  std::uint32_t next();
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

// The run's generator for everything that decides a run (layouts, gifts, hazards), seeded by
// the app (`--seed`).
Random& rng();

// The generator of what is only seen (particles, screen sparkles, the ball's shake): drawing
// from it never moves the run's own draws, so a visual change leaves seeded results as they were.
Random& effectsRng();

// Seeds both generators from the run's seed; the effects' one from a value derived from it.
void seedRandom(std::uint64_t seed);

}  // namespace platform

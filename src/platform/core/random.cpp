#include "platform/core/random.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// SplitMix64's finaliser: a seed one apart gives an unrelated effects stream, never the run's own.
std::uint64_t effectsSeed(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31u);
}

}  // namespace

// PCG32 (O'Neill): small, fast, and its sequence does not depend on the standard library.
Random::Random(std::uint64_t seedValue) { seed(seedValue); }

void Random::seed(std::uint64_t seedValue) {
  state_ = 0;
  increment_ = (seedValue << 1u) | 1u;
  next();
  state_ += seedValue ^ 0x853c49e6748fea9bULL;
  next();
}

std::uint32_t Random::next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  // Reject the top sliver so every value is equally likely.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  std::uint32_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(a) + r % span);
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(next() >> 8) / 16777215.0f;
}

namespace {

// The point at `t` of [0, 1] between a and b. a + (b - a) * 1 can round past b; the ends must
// come out exact and never beyond.
float between(float a, float b, float t) {
  if (t >= 1.0f) return b;
  return std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
}

}  // namespace

float Random::range(float a, float b) { return between(a, b, value()); }

Vec3 Random::range(const Vec3& low, const Vec3& high) {
  // One after the other: the order of the draws is the order of the axes.
  const float x = between(low.x, high.x, value());
  const float y = between(low.y, high.y, value());
  const float z = between(low.z, high.z, value());
  return {x, y, z};
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Random& rng() {
  static Random generator;
  return generator;
}

Random& effectsRng() {
  static Random generator(effectsSeed(1));
  return generator;
}

void seedRandom(std::uint64_t seed) {
  rng().seed(seed);
  effectsRng().seed(effectsSeed(seed));
}

}  // namespace platform

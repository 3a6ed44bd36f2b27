/*
 * Pins down the seeded generator by what callers can observe: the limits of its integer and float
 * ranges, the exact values at both ends, the order in which a vector takes its draws, and replay
 * from a seed. Tests mostly build a local Random and so share nothing; those that draw from rng()
 * and effectsRng() use process-wide state and call seedRandom first to start from a known point.
 * Two searched seeds, whose first draws are the extremes, make the end values reachable without
 * luck.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

using namespace platform;

namespace {

// Found by searching seeds: the first draw of the first is the top value, of the second zero.
constexpr std::uint64_t kSeedFirstDrawIsOne = 4201671;
constexpr std::uint64_t kSeedFirstDrawIsZero = 12242825;

TEST(Random, IntegerRangeExcludesItsUpperBound) {
  struct Case {
    int a, b;
  };
  const Case cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-7, -4}, {0, 1000}};
  Random r(42);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
    // One counter for each value the range can give, indexed by v - a: for [-7, -4) a draw of -7
    // counts in slot 0 and -5 in slot 2.
    std::vector<int> seen(static_cast<size_t>(c.b - c.a), 0);
    for (int i = 0; i < 20000; ++i) {
      const int v = r.range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      ++seen[static_cast<size_t>(v - c.a)];
    }
    // Narrow ranges only: at width 3 each value must pass 20000 / 3 * 9 / 10 = 5999 in integer
    // steps, while at width 1000 a value expects about 20 hits, too few to judge.
    if (c.b - c.a <= 4) {
      for (int count : seen) EXPECT_GT(count, 20000 / (c.b - c.a) * 9 / 10) << "about even";
    }
  }
}

TEST(Random, IntegerRangeEdges) {
  Random r(3);
  EXPECT_EQ(r.range(5, 5), 5);  // empty range: a
  EXPECT_EQ(r.range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width here, 2^32 - 1, does not fit in an int, so this exercises a span beyond int
    // arithmetic.
    const int v = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    const int w = r.range(INT_MAX - 1, INT_MAX);
    ASSERT_EQ(w, INT_MAX - 1);
  }
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0, 1}, {-1, 1}, {0.1f, 0.7f}, {-3.3f, 97.1f}, {5, 2}, {1e-3f, 1e6f}};
  Random r(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    // Float ends may come in descending order, as in {5, 2}, and both are allowed results, unlike
    // the integer range.
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 100000; ++i) {
      const float v = r.range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST(Random, FloatRangeReachesBothEndsExactly) {
  {
    Random r(kSeedFirstDrawIsOne);
    EXPECT_EQ(r.value(), 1.0f);
  }
  {
    Random r(kSeedFirstDrawIsZero);
    EXPECT_EQ(r.value(), 0.0f);
  }
  // Whatever the ends, the top draw gives b and the bottom one a; rounding must not step past.
  const std::array<std::array<float, 2>, 6> ends = {
      {{0, 1}, {0.1f, 0.7f}, {-3.3f, 97.1f}, {5, 2}, {1e-3f, 1e6f}, {-0.3f, -0.1f}}};
  for (const auto& [a, b] : ends) {
    SCOPED_TRACE(testing::Message() << a << ".." << b);
    // A fresh generator for each end, because only the first draw of these seeds is known to be
    // extreme.
    Random top(kSeedFirstDrawIsOne);
    EXPECT_EQ(top.range(a, b), b);
    Random bottom(kSeedFirstDrawIsZero);
    EXPECT_EQ(bottom.range(a, b), a);
  }
}

TEST(Random, VectorRangeDrawsEachAxisInTurnAsSingleDraws) {
  // A jitter drawn as one vector must leave a seeded run exactly as three draws x, y, z did,
  // and the stream after it too; ends may come in either order on each axis.
  const Vec3 low(-12.0f, 0.1f, 5.0f), high(12.0f, 0.7f, 2.0f);
  for (const std::uint64_t seed :
       {std::uint64_t{1}, std::uint64_t{7}, kSeedFirstDrawIsOne, kSeedFirstDrawIsZero}) {
    SCOPED_TRACE(seed);
    Random single(seed), vector(seed);
    for (int i = 0; i < 1000; ++i) {
      // Separate statements fix the order x, y, z; as arguments of one call they could be
      // evaluated in any order.
      const float x = single.range(low.x, high.x);
      const float y = single.range(low.y, high.y);
      const float z = single.range(low.z, high.z);
      const Vec3 v = vector.range(low, high);
      // Comparing bits also tells -0 from 0, which == would take as equal.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(x));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(y));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(v.z), std::bit_cast<std::uint32_t>(z));
    }
    // Still in step after 1000 rounds, so the vector took as many draws as the three calls.
    EXPECT_EQ(single.range(0, 1000000), vector.range(0, 1000000));
  }
  Random top(kSeedFirstDrawIsOne);
  EXPECT_EQ(top.range(low, high).x, high.x);
  Random bottom(kSeedFirstDrawIsZero);
  EXPECT_EQ(bottom.range(low, high).x, low.x);
}

TEST(Random, SameSeedSameSequence) {
  Random a(1234), b(1234), c(1235);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int va = a.range(0, 1000000);
    ASSERT_EQ(va, b.range(0, 1000000));
    differs |= va != c.range(0, 1000000);
    ASSERT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
  }
  EXPECT_TRUE(differs) << "a neighbouring seed gives another run";

  // Reseeding starts the sequence over.
  Random d(77);
  const float first = d.value();
  d.range(0, 10);
  d.seed(77);
  EXPECT_EQ(d.value(), first);
  EXPECT_EQ(Random().value(), Random(1).value());
}

TEST(Random, SequenceIsPinnedForASeed) {
  // Recorded runs replay only if the generator never changes; these are seed 1's first draws.
  Random r(1);
  const int expected[] = {51, 58, 39, 5, 28, 62, 53, 17};
  for (int e : expected) EXPECT_EQ(r.range(0, 100), e);
}

TEST(Random, InsideUnitCircleFillsTheDisc) {
  Random r(5);
  std::array<int, 4> quadrants{};
  for (int i = 0; i < 4000; ++i) {
    const Vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    // Signs make the index: (-0.3, 0.4) gives 0 + 2 = 2. An even spread puts about 1000 of the
    // 4000 points in each quadrant.
    ++quadrants[(p.x >= 0 ? 1u : 0u) + (p.y >= 0 ? 2u : 0u)];
  }
  for (int q : quadrants) EXPECT_GT(q, 800);
}

TEST(Random, SharedGeneratorIsOneObject) {
  EXPECT_EQ(&rng(), &rng());
  EXPECT_EQ(&effectsRng(), &effectsRng());
  EXPECT_NE(&rng(), &effectsRng());
}

// Takes the generator by reference, so consecutive calls continue one sequence.
std::vector<int> draws(Random& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.range(0, 1000000));
  return out;
}

TEST(Random, TheRunsSeedGivesTheRunItsOwnSequenceAndTheEffectsAnotherOfTheirOwn) {
  for (const std::uint64_t seed : {0ULL, 1ULL, 2ULL, 99ULL}) {
    SCOPED_TRACE(seed);
    Random plain(seed);
    const std::vector<int> expected = draws(plain, 16);
    seedRandom(seed);
    // Drawn before the run's, so the next check also shows that these draws left rng() untouched.
    const std::vector<int> effects = draws(effectsRng(), 16);
    EXPECT_EQ(draws(rng(), 16), expected) << "the run's draws are the seed's, as before";
    EXPECT_NE(effects, expected) << "the effects draw from a stream apart";
    seedRandom(seed);
    EXPECT_EQ(draws(effectsRng(), 16), effects) << "the effects repeat with the seed";
  }
  seedRandom(1);
  const std::vector<int> one = draws(effectsRng(), 16);
  seedRandom(2);
  EXPECT_NE(draws(effectsRng(), 16), one);
}

TEST(Random, DrawingEffectsNeverMovesTheRunsDraws) {
  // However many an effect takes, interleaved or not, the run's next draws are the same.
  for (const int taken : {0, 1, 7, 5000}) {
    SCOPED_TRACE(taken);
    seedRandom(3);
    // Four draws before the effects and four after must join up into the eight an undisturbed
    // generator gives.
    std::vector<int> run = draws(rng(), 4);
    draws(effectsRng(), taken);
    const std::vector<int> rest = draws(rng(), 4);
    run.insert(run.end(), rest.begin(), rest.end());
    Random plain(3);
    EXPECT_EQ(run, draws(plain, 8));
  }
}

}  // namespace

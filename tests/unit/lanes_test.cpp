// Products worked out four lanes at a time are glm's to the bit, summed in its order: what a
// camera projects and where a node stands must not move by a rounding.
#include "platform/core/lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <random>

using namespace platform;

namespace {

bool sameBits(const glm::vec4& a, const glm::vec4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Seeded values over many magnitudes, with the floats that round or propagate oddly.
struct Floats {
  std::mt19937 draw{18};
  float next() {
    constexpr float kOdd[] = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              1e-30f,
                              -3e30f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::denorm_min()};
    const std::uint32_t pick = draw() % 16;
    if (pick < std::size(kOdd) && draw() % 4 == 0) return kOdd[pick];
    const float mantissa = std::uniform_real_distribution<float>(-1.0f, 1.0f)(draw);
    return std::ldexp(mantissa, static_cast<int>(draw() % 40) - 20);
  }
  Mat4 matrix() {
    Mat4 m;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = next();
    return m;
  }
};

TEST(Lanes, APointThroughAMatrixIsGlmsProductToTheBit) {
  Floats f;
  for (int i = 0; i < 4000; ++i) {
    const Mat4 m = f.matrix();
    const Vec3 p{f.next(), f.next(), f.next()};
    const glm::vec4 fresh = m * glm::vec4(p, 1.0f);
    const glm::vec4 laned = lanes::timesPoint(m, p);
    // NaNs are equal to each other here, whatever their payload: the bits of a NaN are not kept.
    for (int k = 0; k < 4; ++k) {
      if (std::isnan(fresh[k]) && std::isnan(laned[k])) continue;
      ASSERT_TRUE(std::memcmp(&fresh[k], &laned[k], sizeof(float)) == 0)
          << "case " << i << ", lane " << k << ": " << laned[k] << " against " << fresh[k];
    }
  }
}

TEST(Lanes, AMatrixTimesAMatrixIsGlmsProductToTheBit) {
  Floats f;
  for (int i = 0; i < 2000; ++i) {
    const Mat4 a = f.matrix(), b = f.matrix();
    const Mat4 fresh = a * b, laned = lanes::times(a, b);
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) {
        if (std::isnan(fresh[c][k]) && std::isnan(laned[c][k])) continue;
        ASSERT_TRUE(std::memcmp(&fresh[c][k], &laned[c][k], sizeof(float)) == 0)
            << "case " << i << ", column " << c << ", row " << k;
      }
  }
  // The everyday case, a projection times a view, with no odd values at all.
  const Mat4 projection = glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 1000.0f);
  const Mat4 view = glm::lookAt(Vec3(0.3f, 4.1f, -7.7f), Vec3(0.0f, 0.5f, 12.0f), Vec3(0, 1, 0));
  for (int c = 0; c < 4; ++c)
    EXPECT_TRUE(sameBits((projection * view)[c], lanes::times(projection, view)[c]));
}

}  // namespace

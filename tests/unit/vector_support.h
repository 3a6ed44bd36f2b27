#pragma once
// A vector near the one expected, component by component, so a failure names the axis.
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace fizzrun_test {

inline void expectVec(const platform::Vec3& actual, const platform::Vec3& expected,
                      float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace fizzrun_test

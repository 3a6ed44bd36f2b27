/*
 * Checks the math helpers against values worked out by hand: Euler angles to quaternions and back,
 * stepping a value or vector towards a target, and the interpolations. Rotations are compared as
 * turns, not as raw numbers, because q and -q are the same turn and one turn can have several sets
 * of angles. Many cases sit where a formula breaks down, such as zero vectors, opposite vectors
 * and x near 90 degrees.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vector_support.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// A quarter turn about an axis has the half angle 45 degrees, so both its w and its axis part
// equal this.
const float kS = std::sqrt(0.5f);  // sin 45 = cos 45

// x, y, z, w as authored; glm keeps its own member order.
Quat xyzw(float x, float y, float z, float w) { return Quat(w, x, y, z); }

// Same turn: q and -q rotate alike.
void expectSameQuat(const Quat& actual, const Quat& expected, float tolerance = 1e-5f) {
  // A negative dot product means the two have opposite signs overall, so the actual one is flipped
  // before its members are compared.
  const float sign = glm::dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(actual.x * sign, expected.x, tolerance);
  EXPECT_NEAR(actual.y * sign, expected.y, tolerance);
  EXPECT_NEAR(actual.z * sign, expected.z, tolerance);
  EXPECT_NEAR(actual.w * sign, expected.w, tolerance);
}

// How far apart two rotations leave the axes; about the angle between them in radians.
float rotationGap(const Quat& a, const Quat& b) {
  // Takes the axis that moved furthest. Since q and -q move the axes alike, no sign has to be
  // matched here. The result is a straight distance, so it tops out at 2 for a half turn.
  float gap = 0.0f;
  for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
    gap = std::fmax(gap, glm::length(a * axis - b * axis));
  return gap;
}

TEST(EulerDegrees, MatchesHandComputedQuaternions) {
  struct Case {
    Vec3 degrees;
    Quat expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, xyzw(0, 0, 0, 1)},
      {{0, 90, 0}, xyzw(0, kS, 0, kS)},
      {{90, 0, 0}, xyzw(kS, 0, 0, kS)},
      {{0, 0, 90}, xyzw(0, 0, kS, kS)},
      {{180, 0, 0}, xyzw(1, 0, 0, 0)},
      // qy * qx = (0,s,0,s)(s,0,0,s): w = s*s, v = s(s,0,0) + s(0,s,0) + (0,s,0)x(s,0,0)
      {{90, 90, 0}, xyzw(0.5f, 0.5f, -0.5f, 0.5f)},
      // qy * qz = (0,s,0,s)(0,0,s,s)
      {{0, 90, 90}, xyzw(0.5f, 0.5f, 0.5f, 0.5f)},
      // qx * qz = (s,0,0,s)(0,0,s,s)
      {{90, 0, 90}, xyzw(0.5f, -0.5f, 0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
    expectSameQuat(eulerDegrees(c.degrees), c.expected);
    // The overload taking three numbers must agree with the one taking a vector.
    expectSameQuat(eulerDegrees(c.degrees.x, c.degrees.y, c.degrees.z), c.expected);
  }
}

TEST(EulerDegrees, TurnsAboutZThenXThenY) {
  // Forward (+z) turned 90 about y points to +x; about x, to -y.
  expectVec(eulerDegrees(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});
  // The expected axes fix the sign of each turn as well as its size; a flipped sign would give the
  // opposite axis.
  expectVec(eulerDegrees(90, 0, 0) * Vec3(0, 0, 1), {0, -1, 0});
  expectVec(eulerDegrees(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0});
  // z first turns +x to +y, x then turns that to +z, and y turns +z to +x.
  expectVec(eulerDegrees(90, 90, 90) * Vec3(1, 0, 0), {1, 0, 0});
  // z leaves +z alone, x turns it to -y, and y leaves that alone.
  expectVec(eulerDegrees(90, 90, 90) * Vec3(0, 0, 1), {0, -1, 0});
}

TEST(EulerDegrees, ConvertsBackToTheSameAngles) {
  // Every x here lies within 90 degrees of 0, counting 270.5 and 300 as -89.5 and -60. Beyond that
  // the same numbers need not return: (120, 10, 20) is the same turn as (60, 190, 200).
  const Vec3 cases[] = {
      {0, 0, 0},      {10, 20, 30},   {45, 270, 135},    {300, 10, 350},
      {80, 200, 100}, {270.5f, 5, 5}, {0, 359.5f, 0.5f},
  };
  for (const Vec3& d : cases) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    expectVec(toEulerDegrees(eulerDegrees(d)), d, 2e-3f);
  }
}

TEST(EulerDegrees, NegativeAnglesComeBackIn0To360) {
  expectVec(toEulerDegrees(eulerDegrees(-30, -60, -90)), {330, 300, 270}, 2e-3f);
}

// Any rotation, including ones past x = 90 and near the poles, comes back as the same rotation
// with every angle in [0, 360).
TEST(EulerDegrees, RoundTripGivesTheSameRotation) {
  // The tiny negative angles test the upper bound: -1e-5 + 360 rounds to exactly 360 in a float,
  // which is outside the range.
  std::vector<Vec3> cases = {
      {120, 10, 20},    {90, 40, 0},     {270, 40, 0},   {90, 40, 25},
      {-90, 15, 60},    {180, 180, 180}, {0, 0, -1e-5f}, {-1e-5f, -1e-5f, -1e-5f},
      {360, 720, -360},
  };
  // Sweeps x through 90 and 270 in tenths of a degree. At those poles y and z turn about the same
  // line, so only the rotation can be compared, not the angles.
  for (float x = 85.0f; x <= 95.0f; x += 0.1f) cases.push_back({x, 10, 30});
  for (float x = 265.0f; x <= 275.0f; x += 0.1f) cases.push_back({x, 200, 70});
  for (const Vec3& d : cases) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    const Quat q = eulerDegrees(d);
    const Vec3 back = toEulerDegrees(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(rotationGap(eulerDegrees(back), q), 2e-4f);
  }
}

TEST(MoveTowards, Scalars) {
  struct Case {
    float from, to, step, expected;
  };
  // Covers a partial step, a step larger than the distance, both downward directions, a start
  // already at the target and a step of zero.
  const Case cases[] = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {0, -10, 3, -3}, {5, 5, 1, 5}, {0, 10, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(moveTowards(c.from, c.to, c.step), c.expected)
        << c.from << "->" << c.to << " by " << c.step;
}

TEST(MoveTowards, Vectors) {
  // The target is 5 away, so a step of 1 covers a fifth of it: (3/5, 4/5, 0).
  expectVec(moveTowards(Vec3(0), Vec3(3, 4, 0), 1), {0.6f, 0.8f, 0});
  expectVec(moveTowards(Vec3(0), Vec3(3, 4, 0), 5), {3, 4, 0});   // exactly reaches
  expectVec(moveTowards(Vec3(0), Vec3(3, 4, 0), 50), {3, 4, 0});  // no overshoot
  expectVec(moveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 1), {1, 1, 1});
  expectVec(moveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 0), {1, 1, 1});  // no 0/0
}

// Angle and length have separate limits, and each must hold without using up the other.
TEST(RotateTowards, TurnsByAtMostTheAngleAndResizesByAtMostTheLength) {
  const float quarter = kPi / 2;
  struct Case {
    const char* what;
    Vec3 from, to;
    float maxAngle, maxLength;
    Vec3 expected;
  };
  // In the angle limited row the quarter turn is cut to 45 degrees and the length grows from 1
  // towards 3 by only 0.5, giving 1.5 along the diagonal. A zero vector has no direction to turn
  // from or to, so those rows change length alone.
  const Case cases[] = {
      {"already there", {0, 0, 2}, {0, 0, 2}, 0.1f, 0.1f, {0, 0, 2}},
      {"within both limits", {1, 0, 0}, {0, 0, 1}, kPi, 1, {0, 0, 1}},
      {"angle limited", {1, 0, 0}, {0, 0, 3}, kPi / 4, 0.5f, Vec3(kS, 0, kS) * 1.5f},
      {"length only", {0, 0, 1}, {0, 0, 4}, 0.1f, 1, {0, 0, 2}},
      {"no turn allowed", {1, 0, 0}, {0, 1, 0}, 0, 0, {1, 0, 0}},
      {"from zero: moves straight", {0, 0, 0}, {0, 0, 5}, quarter, 2, {0, 0, 2}},
      {"to zero: shrinks", {0, 0, 5}, {0, 0, 0}, quarter, 2, {0, 0, 3}},
      {"both zero", {0, 0, 0}, {0, 0, 0}, quarter, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectVec(rotateTowards(c.from, c.to, c.maxAngle, c.maxLength), c.expected);
  }
}

TEST(RotateTowards, OppositeVectorsTurnAboutSomePerpendicularAxis) {
  // The cross product of opposite vectors is zero and gives no axis, so one must be picked.
  // Vectors along x, y and z are all tried because a single fixed axis would be parallel to one of
  // them.
  const Vec3 froms[] = {{1, 0, 0}, {0, 0, 2}, {0, 3, 0}, {0, -1, 0}};
  for (const Vec3& from : froms) {
    SCOPED_TRACE(testing::Message() << from.x << "," << from.y << "," << from.z);
    const float length = glm::length(from);
    const Vec3 half = rotateTowards(from, -from, kPi / 2, 0);
    EXPECT_FALSE(std::isnan(half.x) || std::isnan(half.y) || std::isnan(half.z));
    EXPECT_NEAR(glm::length(half), length, 1e-5f);
    // Which perpendicular direction is reached is left open; only the angle and the length are
    // fixed.
    EXPECT_NEAR(glm::dot(half, from), 0.0f, 1e-5f);  // a quarter turn away
    expectVec(rotateTowards(from, -from, kPi, 0), -from);
  }
}

TEST(Interpolation, LerpClampsItsParameter) {
  struct Case {
    float t, expected;
  };
  // At 0.25 the result is 2 + 8 * 0.25 = 4; -1 and 3 must stop at the ends, 2 and 10.
  for (const Case& c : {Case{0, 2}, Case{0.25f, 4}, Case{1, 10}, Case{-1, 2}, Case{3, 10}}) {
    EXPECT_FLOAT_EQ(platform::lerp(2.0f, 10.0f, c.t), c.expected) << c.t;
    expectVec(lerp(Vec3(2), Vec3(10), c.t), Vec3(c.expected));
  }
  // Alpha runs down while the colours run up, which shows it is blended as well.
  const Color mid = lerp(Color(0, 0, 0, 1), Color(1, 1, 1, 0), 0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(clamp01(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(clamp01(0.3f), 0.3f);
}

TEST(Interpolation, SmoothStepAndSinerp) {
  EXPECT_FLOAT_EQ(smoothStep(0, 10, 0), 0);
  EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.5f), 5);
  // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
  EXPECT_FLOAT_EQ(smoothStep(0, 1, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(smoothStep(0, 10, 2), 10);
  // The range may run downwards.
  EXPECT_FLOAT_EQ(smoothStep(4, 2, 1), 2);
  EXPECT_NEAR(Sinerp(0), 0, 1e-6f);
  EXPECT_NEAR(Sinerp(1), 1, 1e-6f);
  // A third of a quarter turn is 30 degrees, whose sine is 0.5.
  EXPECT_NEAR(Sinerp(1.0f / 3), 0.5f, 1e-6f);
}

TEST(Interpolation, RotationLerpTakesTheShortWayAndClamps) {
  const Quat a = kIdentity;
  const Quat b = eulerDegrees(0, 90, 0);
  expectSameQuat(rotationLerp(a, b, 0.5f), eulerDegrees(0, 45, 0));
  // Blended without flipping its sign, -b would lead the long way round, to -135 degrees at the
  // middle.
  expectSameQuat(rotationLerp(a, -b, 0.5f), eulerDegrees(0, 45, 0));  // -b is the same turn
  expectSameQuat(rotationLerp(a, b, 2), b);
  expectSameQuat(rotationLerp(a, b, -1), a);
  // Blending the members alone would leave a length of about 0.94 here, so the result has to be
  // brought back to unit length.
  EXPECT_NEAR(glm::length(rotationLerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(Distance, IsTheStraightLineLength) {
  // The differences are 3, 4 and 0.
  EXPECT_FLOAT_EQ(distance({1, 2, 3}, {4, 6, 3}), 5);
  EXPECT_FLOAT_EQ(distance({1, 2, 3}, {1, 2, 3}), 0);
}

}  // namespace

TEST(RotateTowards, OppositeHorizontalVectorsTurnInTheGroundPlane) {
  // A steering direction reversed must swing round sideways, never up through the sky.
  const Vec3 froms[] = {{1, 0, 0}, {0, 0, 2}, {3, 0, -3}};
  for (const Vec3& from : froms) {
    SCOPED_TRACE(testing::Message() << from.x << "," << from.y << "," << from.z);
    // Only a vertical axis keeps a flat vector flat. Turning the unit vector about a horizontal
    // axis would lift it by sin 0.3, about 0.3.
    const Vec3 step = rotateTowards(from, -from, 0.3f, 0);
    EXPECT_NEAR(step.y, 0.0f, 1e-6f);
  }
}

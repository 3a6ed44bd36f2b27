// The exact overlap tests of spheres and oriented boxes, and how volumes place themselves from
// their node's world pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "physics_support.h"
#include "platform/physics/shapes.h"

using namespace platform;

namespace {

using Shape = std::variant<WorldSphere, WorldBox>;

// This returns the variant, while box() below returns a plain WorldBox, so that reachOf can take a
// box directly; in the table a WorldBox converts to Shape by itself.
Shape sphere(Vec3 center, float radius) { return WorldSphere{center, radius}; }

// A box of `size`, turned by Euler degrees as content authors them.
WorldBox box(Vec3 center, Vec3 size, Vec3 eulerDeg = Vec3(0.0f)) {
  WorldBox b;
  b.center = center;
  // Column k of the rotation matrix is where the box's own axis k points in the world, so the
  // columns serve directly as the axes, unit length and at right angles to each other.
  const glm::mat3 turn = glm::mat3_cast(eulerDegrees(eulerDeg));
  for (int k = 0; k < 3; ++k) b.axes[k] = turn[k];
  // Half extents run from the centre to each face: a size of {4, 1, 1} gives {2, 0.5, 0.5}.
  b.half = size * 0.5f;
  return b;
}

// Picks the overload for whichever two kinds the variants hold, so one table can mix spheres and
// boxes in either position.
bool overlapping(const Shape& a, const Shape& b, float margin) {
  return std::visit(
      [margin](const auto& x, const auto& y) {
        using X = std::decay_t<decltype(x)>;
        using Y = std::decay_t<decltype(y)>;
        // A box followed by a sphere is the one combination that gets swapped, so that the sphere
        // goes first. The test has to be `if constexpr`: the branch not taken is then never
        // instantiated, and overlaps(box, sphere) need not exist.
        if constexpr (std::is_same_v<X, WorldBox> && std::is_same_v<Y, WorldSphere>)
          return overlaps(y, x, margin);
        else
          return overlaps(x, y, margin);
      },
      a, b);
}

const Vec3 kUnit(1.0f);
constexpr float kHalfDiagonal = 0.70710678f;  // a unit cube turned 45 degrees reaches this far

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Case {
  const char* name;
  Shape a, b;
  // The widest gap that still counts as an overlap; with 0 the shapes must at least touch.
  float margin;
  bool overlap;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Most rows sit close on either side of a limit. Off a corner, the centre {0.7, 0.7} is 0.283 from
// the box's edge at {0.5, 0.5}, more than the radius 0.25, while {0.65, 0.65} is 0.212 away. A
// turned cube against a straight one meets at 0.7071 + 0.5 = 1.2071, between the rows at 1.2 and
// 1.21. Rows that touch with no margin use coordinates that floats hold exactly; the parallel
// turned boxes are placed by sine and cosine, so they get a small margin for rounding.
const Case kCases[] = {
    // Spheres.
    {"SpheresApart", sphere({0, 0, 0}, 0.5f), sphere({1.01f, 0, 0}, 0.5f), 0, false},
    {"SpheresOverlapping", sphere({0, 0, 0}, 0.5f), sphere({0.6f, 0.6f, 0}, 0.5f), 0, true},
    {"SpheresTouching", sphere({0, 0, 0}, 0.5f), sphere({0, 0, 1}, 0.5f), 0, true},
    {"SphereInsideSphere", sphere({0, 0, 0}, 2), sphere({0.5f, 0, 0}, 0.1f), 0, true},
    {"SpheresWithinTheMargin", sphere({0, 0, 0}, 0.5f), sphere({1.0005f, 0, 0}, 0.5f), 0.001f,
     true},
    {"SpheresBeyondTheMargin", sphere({0, 0, 0}, 0.5f), sphere({1.0015f, 0, 0}, 0.5f), 0.001f,
     false},
    // A sphere and a box that is not turned.
    {"SphereTouchingAFace", sphere({0.75f, 0, 0}, 0.25f), box({0, 0, 0}, kUnit), 0, true},
    {"SphereJustOffAFace", sphere({0.7501f, 0, 0}, 0.25f), box({0, 0, 0}, kUnit), 0, false},
    {"SphereInsideABox", sphere({0.1f, 0.2f, 0.3f}, 0.05f), box({0, 0, 0}, kUnit), 0, true},
    {"SphereAroundABox", sphere({0, 0, 0}, 5), box({0, 0, 0}, kUnit), 0, true},
    // Past the corner the box's rounded neighbourhood ends before its square one.
    {"SphereOffACorner", sphere({0.7f, 0.7f, 0}, 0.25f), box({0, 0, 0}, kUnit), 0, false},
    {"SphereOnACorner", sphere({0.65f, 0.65f, 0}, 0.25f), box({0, 0, 0}, kUnit), 0, true},
    {"SphereNearAFaceWithinTheMargin", sphere({0.7505f, 0, 0}, 0.25f), box({0, 0, 0}, kUnit),
     0.001f, true},
    // A turned box: inside its world-aligned bounds but clear of its faces.
    {"SphereInTheTurnedBoxsBoundsOnly", sphere({0.6f, 0, 0.6f}, 0.1f),
     box({0, 0, 0}, kUnit, {0, 45, 0}), 0, false},
    {"SphereOnTheTurnedBoxsEdge", sphere({kHalfDiagonal + 0.24f, 0, 0}, 0.25f),
     box({0, 0, 0}, kUnit, {0, 45, 0}), 0, true},
    {"SphereOffTheTurnedBoxsEdge", sphere({kHalfDiagonal + 0.26f, 0, 0}, 0.25f),
     box({0, 0, 0}, kUnit, {0, 45, 0}), 0, false},
    {"SphereOnALongTurnedBox", sphere({0, 0, 1.9f}, 0.25f), box({0, 0, 0}, {4, 1, 1}, {0, 90, 0}),
     0, true},
    // Boxes that are not turned.
    {"BoxesFacesTouching", box({0, 0, 0}, kUnit), box({1, 0, 0}, kUnit), 0, true},
    {"BoxesCornersTouching", box({0, 0, 0}, kUnit), box({1, 1, 1}, kUnit), 0, true},
    {"BoxesJustApart", box({0, 0, 0}, kUnit), box({1.0002f, 0, 0}, kUnit), 0, false},
    {"BoxesOverlapping", box({0, 0, 0}, kUnit), box({0.9f, -0.3f, 0.2f}, kUnit), 0, true},
    {"BoxInsideBox", box({0, 0, 0}, {10, 10, 10}), box({1, 2, 3}, kUnit), 0, true},
    {"BoxesWithinTheMargin", box({0, 0, 0}, kUnit), box({0, 0, 1.0005f}, kUnit), 0.001f, true},
    {"BoxesBeyondTheMargin", box({0, 0, 0}, kUnit), box({0, 0, 1.0015f}, kUnit), 0.001f, false},
    // Turned boxes.
    {"TurnedCornerIntoAFace", box({0, 0, 0}, kUnit, {0, 45, 0}), box({1.2f, 0, 0}, kUnit), 0, true},
    {"TurnedCornerShortOfAFace", box({0, 0, 0}, kUnit, {0, 45, 0}), box({1.21f, 0, 0}, kUnit), 0,
     false},
    // Two edges crossing at right angles: past √2 apart only their cross product separates them.
    {"EdgesCrossing", box({0, 0, 0}, kUnit, {0, 0, 45}), box({1.40f, 0, 0}, kUnit, {0, 45, 0}), 0,
     true},
    {"EdgesPassingClear", box({0, 0, 0}, kUnit, {0, 0, 45}), box({1.45f, 0, 0}, kUnit, {0, 45, 0}),
     0, false},
    {"EdgesWithinTheMargin", box({0, 0, 0}, kUnit, {0, 0, 45}),
     box({2 * kHalfDiagonal + 0.0005f, 0, 0}, kUnit, {0, 45, 0}), 0.001f, true},
    {"ParallelTurnedBoxesTouching", box({0, 0, 0}, kUnit, {0, 30, 0}),
     box({std::cos(glm::radians(30.0f)), 0, -std::sin(glm::radians(30.0f))}, kUnit, {0, 30, 0}),
     0.0001f, true},
    {"ThinPanelCrossingAPanel", box({0, 1, 0}, {4, 2, 0.1f}, {0, 0, 0}),
     box({0, 1, 0}, {4, 2, 0.1f}, {0, 90, 0}), 0, true},
};

class ShapeOverlap : public ::testing::TestWithParam<Case> {};

TEST_P(ShapeOverlap, IsExactWhicheverComesFirst) {
  const Case& c = GetParam();
  EXPECT_EQ(overlapping(c.a, c.b, c.margin), c.overlap);
  // For two shapes of one kind this swaps the arguments of the overload itself; for a sphere and a
  // box it goes through the swap in overlapping().
  EXPECT_EQ(overlapping(c.b, c.a, c.margin), c.overlap);
}

// Without the name generator the rows would be numbered, and a failing one would be harder to find
// or to filter for.
INSTANTIATE_TEST_SUITE_P(Table, ShapeOverlap, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeReach, CoversWhatTheTurnedShapeReachesAcrossXAndAlongZ) {
  const Reach turned = reachOf(box({1, 0, 10}, {4, 1, 1}, {0, 45, 0}));
  // At 45 degrees the long and the short half extents both lean equally on x and z: 2 * 0.7071 +
  // 0.5 * 0.7071 = 1.7678. The box therefore spans 8.2322 to 11.7678 along z and -0.7678 to 2.7678
  // along x.
  const float reach = (4 + 1) * 0.5f * kHalfDiagonal;
  EXPECT_NEAR(turned.minZ, 10 - reach, 1e-5f);
  EXPECT_NEAR(turned.maxZ, 10 + reach, 1e-5f);
  EXPECT_NEAR(turned.minX, 1 - reach, 1e-5f);
  EXPECT_NEAR(turned.maxX, 1 + reach, 1e-5f);
  const Reach ball = reachOf(WorldSphere{{2, 0, -3}, 0.25f});
  EXPECT_FLOAT_EQ(ball.minZ, -3.25f);
  EXPECT_FLOAT_EQ(ball.maxZ, -2.75f);
  EXPECT_FLOAT_EQ(ball.minX, 1.75f);
  EXPECT_FLOAT_EQ(ball.maxX, 2.25f);
}

// ---- volumes on nodes -----------------------------------------------------------------------

struct VolumePlacement : fizzrun_test::PhysicsFixture {};

TEST_F(VolumePlacement, BoxesFollowTheNodesWorldRotationAndScale) {
  Object& parent = scene.createObject("parent");
  parent.node().setPosition({10, 0, 0});
  parent.node().setLocalEulerAngles({0, 90, 0});
  Object& child = scene.createObject("child", &parent.node());
  child.node().setLocalPosition({0, 0, 2});
  child.node().setLocalScale({2, 1, 3});
  auto& v = child.addComponent<BoxVolume>();
  // The centre is in the node's own space, so the node's scale and rotation both apply to it.
  v.center = {0.5f, 0, 0};
  v.size = {1, -2, 1};

  const WorldBox b = v.worldBox();
  // The parent turns +z onto +x: the child sits at x 12; its local x, scaled by 2, points to -z.
  EXPECT_NEAR(b.center.x, 12.0f, 1e-5f);
  // The centre's 0.5 along local x is scaled by 2 to 1, and local x points to world -z, which
  // gives 0 - 1 = -1.
  EXPECT_NEAR(b.center.z, -1.0f, 1e-5f);
  // The axes stay unit length although the node is scaled; the scale goes into the half extents
  // instead, and applying it in both places would count it twice.
  EXPECT_NEAR(b.axes[0].z, -1.0f, 1e-5f);
  EXPECT_NEAR(b.axes[2].x, 1.0f, 1e-5f);
  // Each half extent is the length of size times scale, halved: 1 * 2 / 2 = 1, 2 * 1 / 2 = 1 and 1
  // * 3 / 2 = 1.5.
  EXPECT_NEAR(b.half.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.half.y, 1.0f, 1e-5f) << "a negative size counts as its length";
  EXPECT_NEAR(b.half.z, 1.5f, 1e-5f);
}

TEST_F(VolumePlacement, SpheresScaleByTheLargestAxis) {
  Object& o = scene.createObject("o");
  o.node().setPosition({0, 1, 0});
  o.node().setLocalScale({1, -3, 2});
  auto& v = o.addComponent<SphereVolume>();
  v.center = {0, 0, 1};
  v.radius = 0.5f;
  const WorldSphere s = v.worldSphere();
  // The largest axis is chosen by length, without its sign: 0.5 * 3 = 1.5. Comparing signed scales
  // would pick 2 and give 1.
  EXPECT_NEAR(s.radius, 1.5f, 1e-6f);
  // Only the radius uses the largest axis. The centre is scaled axis by axis, so z becomes 1 * 2 =
  // 2, not 3.
  EXPECT_NEAR(s.center.z, 2.0f, 1e-6f);
  EXPECT_NEAR(s.center.y, 1.0f, 1e-6f);
}

}  // namespace

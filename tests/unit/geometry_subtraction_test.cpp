// Mesh subtraction: road pieces (boxes) minus cutters (boxes and cylinders), checked for what
// the road needs: a closed mesh without cracks or flat triangles, the right volume left, and the
// walls of a cut in the cutter's material.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <string>

#include "geometry_support.h"
#include "platform/geometry/mesh_subtraction.h"

namespace {

using fizzrun_test::solidOf;
using fizzrun_test::unmatchedEdges;
using fizzrun_test::unsoundTriangles;
using fizzrun_test::volumeOf;
using platform::DVec3;
using platform::PrimitiveShape;

// A road piece as the game scene lays them: 5 wide, 0.5 thick, 10 long, far down the track
// (where float rounding is coarsest), its top at y = 0.
const DVec3 kRoadAt(0, -0.25, -145), kRoadSize(5, 0.5, 10);
constexpr double kRoadVolume = 25.0;
constexpr int kRoad = 0, kCutter = 1;
// The primitive cylinder is a 16-sided prism: the area of its section, 1 across.
const double kCylinderSection = 8.0 * 0.25 * std::sin(2.0 * 3.14159265358979 / 16.0);

int shellCount(const platform::WeldedSolid& s) {
  std::vector<std::uint32_t> parent(s.positions.size());
  std::iota(parent.begin(), parent.end(), 0u);
  const auto root = [&](std::uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t t = 0; t < s.indices.size(); t += 3) {
    parent[root(s.indices[t + 1])] = root(s.indices[t]);
    parent[root(s.indices[t + 2])] = root(s.indices[t]);
  }
  int shells = 0;
  for (std::uint32_t i = 0; i < parent.size(); ++i) shells += root(i) == i ? 1 : 0;
  return shells;
}

// How far a point is from the surface of an axis-aligned box.
double offSurface(const DVec3& p, const DVec3& at, const DVec3& size) {
  const DVec3 d = glm::abs(p - at) - size * 0.5;
  const double outside = glm::length(glm::max(d, DVec3(0.0)));
  return outside > 0.0 ? outside : -std::max({d.x, d.y, d.z});
}

struct CutCase {
  std::string name;
  PrimitiveShape shape;
  DVec3 at, size;
  double volumeLeft;
  int shells;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class SubtractionCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(SubtractionCases, LeavesAClosedSolidOfTheRightVolume) {
  const CutCase& c = GetParam();
  const platform::WeldedSolid result =
      platform::subtractSolids(solidOf(PrimitiveShape::Box, kRoadAt, kRoadSize, kRoad),
                               solidOf(c.shape, c.at, c.size, kCutter));
  EXPECT_EQ(unmatchedEdges(result), 0);
  EXPECT_EQ(unsoundTriangles(result), 0);
  EXPECT_NEAR(volumeOf(result), c.volumeLeft, 1e-6);
  EXPECT_EQ(shellCount(result), c.shells);
}

INSTANTIATE_TEST_SUITE_P(
    RoadPieceMinusCutter, SubtractionCases,
    ::testing::Values(
        CutCase{"Misses", PrimitiveShape::Box, {10, 0, -145}, {1, 1, 1}, kRoadVolume, 1},
        CutCase{"Swallows", PrimitiveShape::Box, kRoadAt, {6, 1, 11}, 0.0, 0},
        // Every face of the cutter lies in a face of the road.
        CutCase{"SameBox", PrimitiveShape::Box, kRoadAt, kRoadSize, 0.0, 0},
        CutCase{"CutsInTwo", PrimitiveShape::Box, kRoadAt, {6, 1, 2}, kRoadVolume - 5, 2},
        CutCase{"NotchAtTheEdge", PrimitiveShape::Box, {2.5, 0, -145}, {1, 1, 2}, 24.5, 1},
        // Side, top and bottom of the notch lie in the road's own faces.
        CutCase{"FlushNotch", PrimitiveShape::Box, {2.25, -0.25, -145}, {0.5, 0.5, 2}, 24.5, 1},
        CutCase{"GrooveFromSideToSide", PrimitiveShape::Box, {0, 0, -145}, {5, 0.5, 2}, 22.5, 1},
        CutCase{"HoleThrough", PrimitiveShape::Box, kRoadAt, {1, 2, 1}, 24.5, 1},
        CutCase{"CavityInside", PrimitiveShape::Box, kRoadAt, {1, 0.2, 1}, 24.8, 2},
        CutCase{"CylinderThrough",
                PrimitiveShape::Cylinder,
                kRoadAt,
                {1, 1, 1},
                kRoadVolume - kCylinderSection * 0.5,
                1},
        CutCase{"CylinderAtTheEdge",
                PrimitiveShape::Cylinder,
                {2.5, -0.25, -142},
                {1, 1, 1},
                kRoadVolume - kCylinderSection * 0.5 / 2,
                1}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST(MeshSubtraction, FacesKeepTheMaterialOfTheSurfaceTheyCameFrom) {
  const DVec3 notchAt(2.5, 0, -145), notchSize(1, 1, 2);
  const platform::WeldedSolid result =
      platform::subtractSolids(solidOf(PrimitiveShape::Box, kRoadAt, kRoadSize, kRoad),
                               solidOf(PrimitiveShape::Box, notchAt, notchSize, kCutter));
  int walls = 0;
  for (int t = 0; t < result.triangleCount(); ++t) {
    const std::size_t i = 3 * static_cast<std::size_t>(t);
    const DVec3 centre =
        (result.positions[result.indices[i]] + result.positions[result.indices[i + 1]] +
         result.positions[result.indices[i + 2]]) /
        3.0;
    const int material = result.faceMaterials[static_cast<std::size_t>(t)];
    if (material == kCutter) {
      ++walls;
      EXPECT_LT(offSurface(centre, notchAt, notchSize), 1e-9) << "triangle " << t;
    } else {
      EXPECT_EQ(material, kRoad);
      EXPECT_LT(offSurface(centre, kRoadAt, kRoadSize), 1e-9) << "triangle " << t;
    }
  }
  // The notch's three walls: the two across the road and the one along it.
  EXPECT_GE(walls, 6);
}

TEST(MeshSubtraction, NormalsAreTheFacesOwn) {
  const platform::WeldedSolid result =
      platform::subtractSolids(solidOf(PrimitiveShape::Box, kRoadAt, kRoadSize),
                               solidOf(PrimitiveShape::Cylinder, kRoadAt, {1, 1, 1}, 1));
  for (int t = 0; t < result.triangleCount(); ++t) {
    const DVec3 n = result.faceNormals[static_cast<std::size_t>(t)];
    EXPECT_NEAR(glm::length(n), 1.0, 1e-9);
    // The hole's walls face into the hole, horizontally; the road's own faces stay axis aligned.
    if (result.faceMaterials[static_cast<std::size_t>(t)] == 1) {
      EXPECT_NEAR(n.y, 0.0, 1e-9);
    }
  }
}

TEST(MeshSubtraction, NothingFromNothing) {
  EXPECT_EQ(platform::subtractSolids({}, solidOf(PrimitiveShape::Box, kRoadAt, kRoadSize))
                .triangleCount(),
            0);
  const platform::WeldedSolid whole =
      platform::subtractSolids(solidOf(PrimitiveShape::Box, kRoadAt, kRoadSize), {});
  EXPECT_EQ(whole.triangleCount(), 12);
  EXPECT_EQ(unmatchedEdges(whole), 0);
}

TEST(MeshSubtraction, CornersOutOfRangeCutNothing) {
  const auto road = solidOf(PrimitiveShape::Box, kRoadAt, kRoadSize);
  const DVec3 infinite(INFINITY, 1, 1), undefined(NAN, 1, 1);
  EXPECT_EQ(platform::subtractSolids(road, solidOf(PrimitiveShape::Box, kRoadAt, infinite))
                .triangleCount(),
            12);
  EXPECT_EQ(platform::subtractSolids(solidOf(PrimitiveShape::Box, kRoadAt, infinite), road)
                .triangleCount(),
            0);
  EXPECT_EQ(platform::subtractSolids(road, solidOf(PrimitiveShape::Box, kRoadAt, undefined))
                .triangleCount(),
            12);
}

// Cutters of every size and place about a road piece anywhere along the track, some turned,
// some with faces snapped into the road's faces (where a partition is most easily confused).
TEST(MeshSubtraction, RandomCuttersNeverLeaveCracks) {
  std::mt19937 random(20261224);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const auto chance = [&](double p) { return uniform(0.0, 1.0) < p; };
  for (int trial = 0; trial < 400; ++trial) {
    const DVec3 roadAt(0, -0.25, std::floor(uniform(-150, 40)));
    const DVec3 roadSize(5, 0.5, chance(0.5) ? 10 : std::round(uniform(4, 12)));
    const bool cylinder = chance(0.4);
    DVec3 size(uniform(0.2, 3), uniform(0.2, 2), uniform(0.2, 3));
    DVec3 at(uniform(-3.5, 3.5), uniform(-0.8, 0.5), roadAt.z + uniform(-6, 6));
    if (chance(0.3)) at.x = (chance(0.5) ? 1 : -1) * (2.5 - size.x / 2);  // side in the road's
    if (chance(0.3)) at.y = -size.y / 2 * (cylinder ? 2 : 1);             // top in the road's
    if (chance(0.2)) at.z = roadAt.z + roadSize.z / 2 - size.z / 2;       // end in the road's
    const double yaw = chance(0.3) ? uniform(0, 360) : 0.0;
    const auto cutter =
        solidOf(cylinder ? PrimitiveShape::Cylinder : PrimitiveShape::Box, at, size, kCutter, yaw);
    const double cutterVolume = (cylinder ? kCylinderSection * 2 : 1.0) * size.x * size.y * size.z;
    const double roadVolume = roadSize.x * roadSize.y * roadSize.z;

    SCOPED_TRACE("trial " + std::to_string(trial));
    const platform::WeldedSolid result =
        platform::subtractSolids(solidOf(PrimitiveShape::Box, roadAt, roadSize, kRoad), cutter);
    ASSERT_EQ(unmatchedEdges(result), 0);
    ASSERT_EQ(unsoundTriangles(result), 0);
    const double left = volumeOf(result);
    // The weld may close a layer thinner than its tolerance where the cutter nearly meets a face.
    ASSERT_LE(left, roadVolume + 1e-4);
    ASSERT_GE(left, roadVolume - cutterVolume - 1e-4);
  }
}

}  // namespace

// Far down the track, where a world coordinate is tens of times the piece's size: slots and
// layers a few millionths thick, and notches turned by a few ten-thousandths of a degree from the
// road's own faces. Each is cut whole: no crack, and the volume the cutter's part inside the piece
// takes, or, for a cutter thinner than a millionth of its own length (finer than the floats it
// was made in), none at all.
TEST(MeshSubtraction, ThinAndNearlyAlignedCuttersFarDownTheTrack) {
  std::mt19937 random(20261225);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  for (int trial = 0; trial < 300; ++trial) {
    const DVec3 roadAt(0, -0.25, std::floor(uniform(-320, -60)));
    const double thin = std::pow(10.0, uniform(-6.5, -4));
    DVec3 at, size;
    double yaw = 0.0, removed = 0.0, within = 1e-8;
    switch (trial % 4) {
      case 0:  // a slot across the road, through it
        size = {6, 1, thin};
        at = {0, -0.25, roadAt.z + uniform(-4, 4)};
        removed = 5 * 0.5 * thin;
        break;
      case 1:  // a slot along the road, through it
        size = {thin, 1, 11};
        at = {uniform(-2, 2), -0.25, roadAt.z};
        removed = thin * 0.5 * 10;
        break;
      case 2:  // a thin layer off the top
        size = {6, 2 * thin, 11};
        at = {0, 0, roadAt.z};
        removed = 5 * thin * 10;
        break;
      default: {  // a notch at the edge, turned by a hair
        const double depth = uniform(0.3, 1.5), length = uniform(0.5, 3);
        size = {2 * depth, 1, length};
        at = {2.5, -0.25, roadAt.z + uniform(-3, 3)};
        yaw = uniform(-5e-4, 5e-4);
        removed = depth * 0.5 * length;
        // A turn of 5e-4 degrees moves the notch's far corner by less than 3e-5.
        within = 1e-4;
        break;
      }
    }
    if (std::min({size.x, size.y, size.z}) < 1e-6 * std::max({size.x, size.y, size.z}))
      removed = 0.0;
    SCOPED_TRACE("trial " + std::to_string(trial) + " at z " + std::to_string(roadAt.z) +
                 ", " + std::to_string(thin * 1e6) + "e-6 thin");
    const platform::WeldedSolid result = platform::subtractSolids(
        solidOf(PrimitiveShape::Box, roadAt, kRoadSize, kRoad),
        solidOf(PrimitiveShape::Box, at, size, kCutter, yaw));
    ASSERT_EQ(unmatchedEdges(result), 0);
    ASSERT_EQ(unsoundTriangles(result), 0);
    ASSERT_NEAR(volumeOf(result), kRoadVolume - removed, within);
  }
}

#include "platform/geometry/mesh_subtraction.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/bsp.h"
#include "platform/geometry/weld.h"

namespace platform {

namespace {

// A point on a plane is one nearer to it than this share of the solids' size; corners nearer
// to each other than kWeldShare of it are one. The weld is ten times the plane's width
// so that corners the partition placed by either of two nearly equal planes still meet, and both
// stay far above the rounding of doubles.
constexpr double kPlaneShare = 1e-7;
constexpr double kWeldShare = 1e-6;

struct Box {
  DVec3 min{INFINITY}, max{-INFINITY};
  bool finite = true;
  void add(const std::vector<SolidTriangle>& triangles) {
    for (const SolidTriangle& t : triangles)
      for (const DVec3& p : t.corners) {
        min = glm::min(min, p);
        max = glm::max(max, p);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
      }
  }
  bool overlaps(const Box& o, double margin) const {
    return glm::all(glm::lessThanEqual(min - margin, o.max)) &&
           glm::all(glm::lessThanEqual(o.min - margin, max));
  }
  double largestCoordinate() const {
    const DVec3 m = glm::max(glm::abs(min), glm::abs(max));
    return std::max({m.x, m.y, m.z});
  }
};

}  // namespace

WeldedSolid subtractSolids(const std::vector<SolidTriangle>& a,
                           const std::vector<SolidTriangle>& b) {
  if (a.empty()) return {};
  Box boxA, boxB;
  boxA.add(a);
  boxB.add(b);
  // A corner out of range (a pose scaled past what floats hold) has nowhere to weld to: such a
  // solid is nothing, and such a cutter cuts nothing.
  if (!boxA.finite) return {};
  const bool cuts = !b.empty() && boxB.finite;
  // Sized by the farthest coordinate, not the extent: that is what rounding grows with.
  const double scale =
      std::max({1.0, boxA.largestCoordinate(), cuts ? boxB.largestCoordinate() : 0.0});
  const double planeEpsilon = kPlaneShare * scale, weldTolerance = kWeldShare * scale;
  std::vector<bsp::Polygon> polygonsA = bsp::polygonsOf(a, planeEpsilon);
  if (!cuts || !boxA.overlaps(boxB, weldTolerance)) return weldPolygons(polygonsA, weldTolerance);
  return weldPolygons(
      bsp::subtract(std::move(polygonsA), bsp::polygonsOf(b, planeEpsilon), planeEpsilon),
      weldTolerance);
}

}  // namespace platform

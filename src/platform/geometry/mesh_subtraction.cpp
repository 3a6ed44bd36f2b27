#include "platform/geometry/mesh_subtraction.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/geometry/bsp.h"
#include "platform/geometry/weld.h"

namespace platform {

namespace {

// The solids come from meshes made in floats: corners that should be one may lie a rounding
// apart (a lathe's seam), so each solid's corners within kSnapShare of its own size are made one
// first. Then, with every shared corner exact, the cut is worked finely: a point on a plane is
// one nearer to it than kPlaneShare of the solids' size about the piece, corners nearer than
// kWeldShare are one (ten times the plane's width, so that corners the partition placed by either
// of two nearly equal planes still meet). Both stay far above the rounding of doubles.
constexpr double kSnapShare = 5e-7;
constexpr double kPlaneShare = 1e-10;
constexpr double kWeldShare = 1e-9;
// A cutter thinner than this many of its own snaps, across one of its faces, has no inside the
// cut could trust: it cuts nothing.
constexpr double kThinnestCutter = 4.0;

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
  void shift(const DVec3& by) {
    min += by;
    max += by;
  }
  DVec3 middle() const { return (min + max) * 0.5; }
  double largestCoordinate() const {
    const DVec3 m = glm::max(glm::abs(min), glm::abs(max));
    return std::max({m.x, m.y, m.z});
  }
};

std::vector<SolidTriangle> movedBy(const std::vector<SolidTriangle>& triangles, const DVec3& by) {
  std::vector<SolidTriangle> moved = triangles;
  for (SolidTriangle& t : moved)
    for (DVec3& p : t.corners) p += by;
  return moved;
}

// The rounding a solid was made with: a share of its farthest corner from its own middle.
double snapOf(const Box& box) {
  Box own = box;
  own.shift(-box.middle());
  return kSnapShare * own.largestCoordinate();
}

// The narrowest the solid is across any of its faces' planes.
double thinnestAcrossFaces(const std::vector<SolidTriangle>& triangles) {
  double thinnest = INFINITY;
  for (const SolidTriangle& t : triangles) {
    const DVec3 n = glm::cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]);
    const double length = glm::length(n);
    if (length <= 0.0) continue;
    const DVec3 unit = n / length;
    const double offset = glm::dot(unit, t.corners[0]);
    double deepest = 0.0;
    for (const SolidTriangle& u : triangles)
      for (const DVec3& p : u.corners) deepest = std::max(deepest, offset - glm::dot(unit, p));
    thinnest = std::min(thinnest, deepest);
  }
  return thinnest;
}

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
  // Worked about the middle of a, so that a piece far down the track is cut as finely as one at
  // the origin: the tolerances grow with the farthest coordinate from there, not from the world's
  // origin.
  const DVec3 middle = boxA.middle();
  const std::vector<SolidTriangle> localA = snapCorners(movedBy(a, -middle), snapOf(boxA));
  std::vector<SolidTriangle> localB;
  if (!b.empty() && boxB.finite) {
    const double snap = snapOf(boxB);
    localB = snapCorners(movedBy(b, -middle), snap);
    if (thinnestAcrossFaces(localB) < kThinnestCutter * snap) localB.clear();
  }
  boxA.shift(-middle);
  boxB.shift(-middle);
  const bool cuts = !localB.empty();
  const double scale =
      std::max({1.0, boxA.largestCoordinate(), cuts ? boxB.largestCoordinate() : 0.0});
  const double planeEpsilon = kPlaneShare * scale, weldTolerance = kWeldShare * scale;
  WeldedSolid result;
  if (!cuts || !boxA.overlaps(boxB, weldTolerance)) {
    result = weldPolygons(bsp::polygonsOf(localA, planeEpsilon), weldTolerance);
  } else {
    // Faces wholly outside b's bounds stay as they are: a piece cut again and again is welded
    // anew only about each cut.
    std::vector<SolidTriangle> near, far;
    for (const SolidTriangle& t : localA) {
      Box box;
      box.add({t});
      (box.overlaps(boxB, weldTolerance) ? near : far).push_back(t);
    }
    std::vector<bsp::Polygon> settled = bsp::polygonsOf(far, planeEpsilon);
    std::vector<bsp::Polygon> polygons =
        bsp::subtract(bsp::polygonsOf(near, planeEpsilon), settled,
                      bsp::polygonsOf(localB, planeEpsilon), planeEpsilon);
    const std::size_t firstSettled = polygons.size();
    polygons.insert(polygons.end(), std::make_move_iterator(settled.begin()),
                    std::make_move_iterator(settled.end()));
    result = weldPolygons(polygons, weldTolerance, firstSettled);
  }
  for (DVec3& p : result.positions) p += middle;
  return result;
}

}  // namespace platform

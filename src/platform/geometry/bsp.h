#pragma once
// The binary space partition behind the mesh subtraction: convex polygons, their planes, and the
// tree that clips one solid's polygons against another's volume. Inside the geometry folder only.
#include <cstdint>
#include <vector>

#include "platform/geometry/solid.h"

namespace platform::bsp {

struct Plane {
  DVec3 normal{0.0};
  double offset = 0.0;  // points p on the plane have dot(normal, p) == offset

  void flip() {
    normal = -normal;
    offset = -offset;
  }
};

// Convex, its corners wound counter-clockwise seen from the front. Pieces split off a polygon
// keep its plane, so thin pieces still face the way their face does.
struct Polygon {
  std::vector<DVec3> corners;
  Plane plane;
  int material = 0;

  void flip();
};

// Polygons of the triangles (those with an area: a triangle without one has no plane).
std::vector<Polygon> polygonsOf(const std::vector<SolidTriangle>& triangles, double epsilon);

// The surface of solid `a` minus solid `b`: the parts of a's surface outside b, and the parts of
// b's surface inside a, turned to face out. a is given as the faces `near` b, which may be cut,
// and those `far` from it (outside b's bounds), which are not returned: they stay as they are.
// Points within `epsilon` of a plane lie on it.
std::vector<Polygon> subtract(std::vector<Polygon> near, const std::vector<Polygon>& far,
                              std::vector<Polygon> b, double epsilon);

}  // namespace platform::bsp

#pragma once
// Turns the polygons the partition leaves into one closed, welded triangle mesh. Inside the
// geometry folder only.
#include <vector>

#include "platform/geometry/bsp.h"
#include "platform/geometry/solid.h"

namespace platform {

// Corners closer than `tolerance` become one, triangles flatter than it are dropped, and an edge
// with another corner on it is split there (the partition cuts a face where its neighbour is left
// whole), so that neighbouring triangles meet corner to corner along every edge.
//
// Polygons from `firstSettled` on are settled: faces of a welded solid left whole, which meet
// each other corner to corner already. Only the corners of those before them are looked for
// inside edges, and only those before them are merged.
WeldedSolid weldPolygons(const std::vector<bsp::Polygon>& polygons, double tolerance,
                         std::size_t firstSettled);
inline WeldedSolid weldPolygons(const std::vector<bsp::Polygon>& polygons, double tolerance) {
  return weldPolygons(polygons, tolerance, polygons.size());
}

// The triangles with every corner moved onto the first corner met within `tolerance` of it: a
// mesh made in floats can leave corners that should be one a rounding apart (a lathe's seam).
std::vector<SolidTriangle> snapCorners(const std::vector<SolidTriangle>& triangles,
                                       double tolerance);

}  // namespace platform

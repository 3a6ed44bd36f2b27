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
WeldedSolid weldPolygons(const std::vector<bsp::Polygon>& polygons, double tolerance);

}  // namespace platform

#pragma once
// Mesh subtraction: the closed solid a minus the closed solid b, as a binary space partition
// computes it, then welded so that the result is closed too.
//
//   WeldedSolid notch = subtractSolids(roadTriangles, cutterTriangles);
//
// Faces of a outside b keep a's materials; faces cut out of b (the walls of the hole) keep b's.
// Worked in a's own frame (about its middle). Each solid's corners within half a millionth of its
// own size become one first; a cutter thinner than a few of those cuts nothing. Then corners
// closer than a billionth of the solids' size about a become one, triangles flatter than that are
// dropped, and edges are split where another face's corner lies on them, so every edge of a
// closed result is used once in each direction; pieces of one face are merged again. Normals come
// from each face's plane. A b that misses a leaves a as it is; a b that swallows a leaves nothing.
#include <vector>

#include "platform/geometry/solid.h"

namespace platform {

WeldedSolid subtractSolids(const std::vector<SolidTriangle>& a,
                           const std::vector<SolidTriangle>& b);

}  // namespace platform

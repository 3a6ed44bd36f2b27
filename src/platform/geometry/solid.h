#pragma once
// Closed triangle meshes as the mesh subtraction takes and gives them: world-space triangles with
// a material id each going in, one welded, indexed mesh coming out.
//
// Positions are doubles: the subtraction decides which side of a plane each point lies on, and
// float rounding of world positions far from the origin would blur those decisions.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

using DVec3 = glm::dvec3;

// Wound so that (b - a) x (c - a) points out of the solid.
struct SolidTriangle {
  std::array<DVec3, 3> corners;
  int material = 0;
};

// Triangles over shared, welded corners: two triangles that meet along an edge name the same two
// corners, so a closed result has every edge used once in each direction.
struct WeldedSolid {
  std::vector<DVec3> positions;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<DVec3> faceNormals;      // one per triangle, unit length, from the face's plane
  std::vector<int> faceMaterials;      // one per triangle

  int triangleCount() const { return static_cast<int>(faceMaterials.size()); }
};

}  // namespace platform

#pragma once
// Shared by the mesh subtraction tests and benchmarks: solids made from the platform's shapes,
// and what a closed, sound mesh must satisfy.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>
#include <vector>

#include "platform/geometry/solid.h"
#include "platform/render/primitives.h"

namespace fizzrun_test {

using platform::DVec3;

// A shape moved, turned about y by `yawDegrees`, and scaled, as a scene object would place it.
inline std::vector<platform::SolidTriangle> solidOf(platform::PrimitiveShape shape, DVec3 at,
                                                    DVec3 scale, int material = 0,
                                                    double yawDegrees = 0.0) {
  glm::dmat4 m = glm::translate(glm::dmat4(1.0), at);
  m = glm::rotate(m, glm::radians(yawDegrees), DVec3(0, 1, 0));
  m = glm::scale(m, scale);
  const platform::Mesh& mesh = *platform::primitiveMesh(shape);
  std::vector<platform::SolidTriangle> out;
  for (std::size_t i = 0; i < mesh.indices().size(); i += 3) {
    platform::SolidTriangle t;
    t.material = material;
    for (std::size_t k = 0; k < 3; ++k)
      t.corners[k] =
          DVec3(m * glm::dvec4(DVec3(mesh.vertices()[mesh.indices()[i + k]].position), 1.0));
    out.push_back(t);
  }
  return out;
}

// Edges that are not matched by the same edge run the other way in another triangle: a crack, a
// T-junction or a face turned the wrong way each leave some. Zero for a closed mesh. Corners are
// told apart by `cornerOf(index)`.
template <class CornerOf>
int unmatchedEdgesBy(const std::vector<std::uint32_t>& indices, CornerOf cornerOf) {
  using Corner = decltype(cornerOf(std::uint32_t{}));
  std::map<std::pair<Corner, Corner>, int> balance;
  for (std::size_t t = 0; t < indices.size(); t += 3)
    for (std::size_t k = 0; k < 3; ++k) {
      const Corner a = cornerOf(indices[t + k]), b = cornerOf(indices[t + (k + 1) % 3]);
      if (a < b)
        ++balance[{a, b}];
      else
        --balance[{b, a}];
    }
  int unmatched = 0;
  for (const auto& entry : balance) unmatched += std::abs(entry.second);
  return unmatched;
}

inline int unmatchedEdges(const platform::WeldedSolid& s) {
  return unmatchedEdgesBy(s.indices, [](std::uint32_t i) { return i; });
}

// The enclosed volume (positive for faces wound outwards).
inline double volumeOf(const platform::WeldedSolid& s) {
  double v = 0.0;
  for (std::size_t t = 0; t < s.indices.size(); t += 3)
    v += glm::dot(s.positions[s.indices[t]],
                  glm::cross(s.positions[s.indices[t + 1]], s.positions[s.indices[t + 2]])) /
         6.0;
  return v;
}

// Triangles without area, or whose winding disagrees with their face normal.
inline int unsoundTriangles(const platform::WeldedSolid& s) {
  int bad = 0;
  for (int t = 0; t < s.triangleCount(); ++t) {
    const DVec3& a = s.positions[s.indices[3 * static_cast<std::size_t>(t)]];
    const DVec3& b = s.positions[s.indices[3 * static_cast<std::size_t>(t) + 1]];
    const DVec3& c = s.positions[s.indices[3 * static_cast<std::size_t>(t) + 2]];
    const DVec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) <= 1e-12 || glm::dot(n, s.faceNormals[static_cast<std::size_t>(t)]) <= 0.0)
      ++bad;
  }
  return bad;
}

}  // namespace fizzrun_test

/*
 * Turns vertex and triangle lists into a mesh whose indices are grouped by material slot, with one
 * index range per slot and a bounding box. The position-only path works out smooth normals, then
 * hands over to the vertex path, which does the grouping and stores the result. Both check their
 * input before touching a member, so a rejected list leaves the old shape in place. Each
 * successful replacement raises the version while the id stays fixed, so a holder of copied data
 * can tell when its copy is stale.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

namespace {
std::uint64_t nextMeshId() {
  static std::uint64_t next = 1;
  return next++;
}

void checkTriangles(std::size_t vertexCount, const std::vector<std::uint32_t>& indices,
                    const std::vector<int>& faceSlots) {
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("mesh: " + std::to_string(indices.size()) +
                                " indices are not whole triangles");
  for (std::uint32_t i : indices)
    if (i >= vertexCount)
      throw std::invalid_argument("mesh: index " + std::to_string(i) + " past the " +
                                  std::to_string(vertexCount) + " vertices");
  if (!faceSlots.empty() && faceSlots.size() != indices.size() / 3)
    throw std::invalid_argument("mesh: " + std::to_string(faceSlots.size()) + " face slots for " +
                                std::to_string(indices.size() / 3) + " triangles");
  // A negative slot would match no pass of the grouping loop in setVertices, and its triangles
  // would silently drop out of the index list.
  for (int slot : faceSlots)
    if (slot < 0) throw std::invalid_argument("mesh: negative material slot");
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

std::shared_ptr<Mesh> Mesh::fromTriangles(const std::vector<Vec3>& positions,
                                          const std::vector<std::uint32_t>& indices,
                                          const std::vector<int>& faceSlots) {
  auto mesh = std::make_shared<Mesh>();
  mesh->setTriangles(positions, indices, faceSlots);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::fromVertices(std::vector<MeshVertex> vertices,
                                         const std::vector<std::uint32_t>& indices,
                                         const std::vector<int>& faceSlots) {
  auto mesh = std::make_shared<Mesh>();
  mesh->setVertices(std::move(vertices), indices, faceSlots);
  return mesh;
}

void Mesh::setTriangles(const std::vector<Vec3>& positions,
                        const std::vector<std::uint32_t>& indices,
                        const std::vector<int>& faceSlots) {
  // Checked here as well as in setVertices, because the normals below index positions by these
  // values before setVertices is reached.
  checkTriangles(positions.size(), indices, faceSlots);
  std::vector<MeshVertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) vertices[i] = {positions[i], Vec3(0.0f)};
  // The cross product's length is twice the face's area: larger faces weigh more.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3 &a = positions[indices[t]], &b = positions[indices[t + 1]],
               &c = positions[indices[t + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    for (std::size_t k = 0; k < 3; ++k) vertices[indices[t + k]].normal += n;
  }
  for (MeshVertex& v : vertices) {
    const float length = glm::length(v.normal);
    // A vertex that no face uses, or whose faces cancel out, has a zero sum; it gets straight up
    // instead of a division by zero.
    v.normal = length > 0.0f ? v.normal / length : Vec3(0.0f, 1.0f, 0.0f);
  }
  setVertices(std::move(vertices), indices, faceSlots);
}

void Mesh::setVertices(std::vector<MeshVertex> vertices, const std::vector<std::uint32_t>& indices,
                       const std::vector<int>& faceSlots) {
  checkTriangles(vertices.size(), indices, faceSlots);
  // Starting at 1 gives even an empty mesh one part. Slots that are skipped still get a part with
  // no indices: face slots {2, 0, 2} make the ranges (0, 3), (3, 0) and (3, 6), written as first
  // index and count.
  int slots = 1;
  for (int slot : faceSlots) slots = std::max(slots, slot + 1);
  // Indices slot by slot, each slot's triangles in their given order.
  std::vector<std::uint32_t> sorted;
  sorted.reserve(indices.size());
  std::vector<Part> parts(static_cast<std::size_t>(slots));
  for (int slot = 0; slot < slots; ++slot) {
    parts[static_cast<std::size_t>(slot)].firstIndex = static_cast<std::uint32_t>(sorted.size());
    for (std::size_t t = 0; t < indices.size() / 3; ++t)
      if ((faceSlots.empty() ? 0 : faceSlots[t]) == slot)
        sorted.insert(sorted.end(), indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                      indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
    parts[static_cast<std::size_t>(slot)].indexCount =
        static_cast<std::uint32_t>(sorted.size()) -
        parts[static_cast<std::size_t>(slot)].firstIndex;
  }
  Bounds bounds;
  if (!vertices.empty()) {
    // Seeded from a real vertex, since growing from the zero default would pull the origin into
    // every box. An empty mesh keeps the zero box.
    bounds.min = bounds.max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
      bounds.min = glm::min(bounds.min, v.position);
      bounds.max = glm::max(bounds.max, v.position);
    }
  }
  // Members change only once everything is built, so a failed allocation above also leaves the
  // mesh whole.
  vertices_ = std::move(vertices);
  indices_ = std::move(sorted);
  parts_ = std::move(parts);
  bounds_ = bounds;
  ++version_;
}

}  // namespace platform

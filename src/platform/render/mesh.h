#pragma once
// A triangle mesh: vertices with normals, and triangles grouped by material slot (a renderer gives
// each slot its own material). The shapes the platform provides are meshes (primitives.h); the
// game makes its own at run time from vertex and triangle lists.
//
// Triangles wind so that (b - a) x (c - a) points out of their front face; only front faces are
// drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Mesh {
 public:
  // The triangles of one material slot: a range of indices().
  struct Part {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Normals are the area-weighted mean of the faces that share a vertex (give faces their own
  // vertices for hard edges). `indices` holds three per triangle; `faceSlots` the material slot of
  // each triangle (empty: all slot 0). Bad input throws std::invalid_argument and leaves the mesh
  // as it was.
  static std::shared_ptr<Mesh> fromTriangles(const std::vector<Vec3>& positions,
                                             const std::vector<std::uint32_t>& indices,
                                             const std::vector<int>& faceSlots = {});
  static std::shared_ptr<Mesh> fromVertices(std::vector<MeshVertex> vertices,
                                            const std::vector<std::uint32_t>& indices,
                                            const std::vector<int>& faceSlots = {});

  // Replace the contents; renderers using the mesh draw the new shape from the next frame.
  void setTriangles(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
                    const std::vector<int>& faceSlots = {});
  void setVertices(std::vector<MeshVertex> vertices, const std::vector<std::uint32_t>& indices,
                   const std::vector<int>& faceSlots = {});

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }  // slot by slot
  const std::vector<Part>& parts() const { return parts_; }               // one per slot
  int slotCount() const { return static_cast<int>(parts_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  const Bounds& bounds() const { return bounds_; }

  // A cheaper look-alike drawn instead where the mesh covers fewer than `belowPixels` pixels across
  // (a crowd of distant balls); it must outlive this mesh.
  void setSimpler(const Mesh* simpler, float belowPixels) {
    simpler_ = simpler;
    simplerBelowPixels_ = belowPixels;
  }
  const Mesh* simpler() const { return simpler_; }
  float simplerBelowPixels() const { return simplerBelowPixels_; }

  // The renderer keeps its buffers by id (unique for the run) and version (bumped on every change).
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Part> parts_;
  Bounds bounds_;
  const Mesh* simpler_ = nullptr;
  float simplerBelowPixels_ = 0.0f;
  std::uint64_t id_;
  std::uint64_t version_ = 0;
};

}  // namespace platform

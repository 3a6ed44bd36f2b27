#include "platform/geometry/object_subtraction.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/geometry/mesh_subtraction.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace platform {

namespace {

// The solid each cut mesh was made from, in doubles, while the mesh lives: a piece cut again is
// cut from these, not from the mesh's floats, whose rounding far down the track is coarser than
// the cut's tolerances.
struct CutSolid {
  std::weak_ptr<const Mesh> mesh;
  std::uint64_t version = 0;
  WeldedSolid solid;  // materials by the mesh's slot
  int cuts = 0;
};

std::unordered_map<std::uint64_t, CutSolid>& cutSolids() {
  static std::unordered_map<std::uint64_t, CutSolid> solids;
  return solids;
}

const CutSolid* cutSolidOf(const Mesh* mesh) {
  if (!mesh) return nullptr;
  const auto it = cutSolids().find(mesh->id());
  if (it == cutSolids().end() || it->second.mesh.expired() ||
      it->second.version != mesh->version())
    return nullptr;
  return &it->second;
}

void keepCutSolid(const std::shared_ptr<Mesh>& mesh, WeldedSolid solid, int cuts) {
  auto& solids = cutSolids();
  std::erase_if(solids, [](const auto& entry) { return entry.second.mesh.expired(); });
  solids[mesh->id()] = {mesh, mesh->version(), std::move(solid), cuts};
}

// The renderer's triangles in world space, each with the id of its slot's material in `ids`
// (materials are added there as first met).
std::vector<SolidTriangle> worldTriangles(const Object& object, std::vector<const Material*>& ids) {
  std::vector<SolidTriangle> triangles;
  const auto* renderer = object.getComponent<MeshRenderer>();
  const Mesh* mesh = renderer ? renderer->drawnMesh() : nullptr;
  if (!mesh) return triangles;
  // In doubles from the start, so that faces in one plane stay in it wherever the object stands.
  const glm::dmat4 toWorld(object.node().localToWorld());
  const bool mirrored = glm::determinant(glm::dmat3(toWorld)) < 0.0;
  triangles.reserve(static_cast<std::size_t>(mesh->triangleCount()));
  for (int slot = 0; slot < mesh->slotCount(); ++slot) {
    const Material* material = &renderer->material(slot);
    auto found = std::find(ids.begin(), ids.end(), material);
    const int id = static_cast<int>(found - ids.begin());
    if (found == ids.end()) ids.push_back(material);
    if (const CutSolid* cut = cutSolidOf(mesh)) {
      const WeldedSolid& solid = cut->solid;
      for (int f = 0; f < solid.triangleCount(); ++f) {
        if (solid.faceMaterials[static_cast<std::size_t>(f)] != slot) continue;
        SolidTriangle t;
        t.material = id;
        for (int k = 0; k < 3; ++k)
          t.corners[static_cast<std::size_t>(k)] = DVec3(
              toWorld * glm::dvec4(solid.positions[solid.indices[static_cast<std::size_t>(3 * f + k)]],
                                   1.0));
        if (mirrored) std::swap(t.corners[1], t.corners[2]);
        triangles.push_back(t);
      }
      continue;
    }
    const Mesh::Part& part = mesh->parts()[static_cast<std::size_t>(slot)];
    for (std::uint32_t i = part.firstIndex; i + 2 < part.firstIndex + part.indexCount; i += 3) {
      SolidTriangle t;
      t.material = id;
      for (int k = 0; k < 3; ++k) {
        const Vec3& p =
            mesh->vertices()[mesh->indices()[i + static_cast<std::uint32_t>(k)]].position;
        t.corners[static_cast<std::size_t>(k)] = DVec3(toWorld * glm::dvec4(DVec3(p), 1.0));
      }
      // A mirroring pose turns the faces inside out; wind them back.
      if (mirrored) std::swap(t.corners[1], t.corners[2]);
      triangles.push_back(t);
    }
  }
  return triangles;
}

}  // namespace

std::shared_ptr<Mesh> flatShadedMesh(const WeldedSolid& solid) {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  indices.reserve(solid.indices.size());
  std::map<std::tuple<std::uint32_t, float, float, float>, std::uint32_t> shared;
  for (int f = 0; f < solid.triangleCount(); ++f) {
    const Vec3 normal(solid.faceNormals[static_cast<std::size_t>(f)]);
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t corner = solid.indices[static_cast<std::size_t>(3 * f + k)];
      const auto key = std::make_tuple(corner, normal.x, normal.y, normal.z);
      auto [it, added] = shared.try_emplace(key, static_cast<std::uint32_t>(vertices.size()));
      if (added) vertices.push_back({Vec3(solid.positions[corner]), normal});
      indices.push_back(it->second);
    }
  }
  return Mesh::fromVertices(std::move(vertices), indices, solid.faceMaterials);
}

SubtractedMesh subtractObjects(const Object& a, const Object& b) {
  std::vector<const Material*> ids;
  const std::vector<SolidTriangle> solidA = worldTriangles(a, ids);
  const std::vector<SolidTriangle> solidB = worldTriangles(b, ids);
  WeldedSolid result = subtractSolids(solidA, solidB);

  // Slots for the materials the result uses, in the order a and then b name them.
  std::vector<bool> used(ids.size(), false);
  for (int id : result.faceMaterials) used[static_cast<std::size_t>(id)] = true;
  std::vector<int> slotOf(ids.size(), 0);
  SubtractedMesh out;
  for (std::size_t id = 0; id < ids.size(); ++id)
    if (used[id]) {
      slotOf[id] = static_cast<int>(out.materials.size());
      out.materials.emplace_back(ids[id]);
    }
  for (int& id : result.faceMaterials) id = slotOf[static_cast<std::size_t>(id)];
  out.mesh = flatShadedMesh(result);
  out.cuts = cutsOf(a) + 1;
  keepCutSolid(out.mesh, std::move(result), out.cuts);
  return out;
}

int cutsOf(const Object& object) {
  const auto* renderer = object.getComponent<MeshRenderer>();
  const CutSolid* cut = cutSolidOf(renderer ? renderer->drawnMesh() : nullptr);
  return cut ? cut->cuts : 0;
}

}  // namespace platform

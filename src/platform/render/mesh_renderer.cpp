/*
 * Keeps the list of active renderers and settles which mesh a renderer draws, with which
 * materials, and how large its box is in the world. A mesh set at run time wins over the named
 * shape, and the bounds follow whichever is drawn. Material lookup falls back instead of failing.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/render/active_list.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace platform {

namespace {
ActiveList<MeshRenderer>& activeRenderers() {
  static ActiveList<MeshRenderer> list;
  return list;
}
}  // namespace

void MeshRenderer::describe(Schema<MeshRenderer>& s) {
  s.setting("mesh", &MeshRenderer::mesh);
  s.setting("materials", &MeshRenderer::materials);
  s.setting("enabled", &MeshRenderer::enabled);
  s.setting("castsBlobShadow", &MeshRenderer::castsBlobShadow);
}

void MeshRenderer::onActivate() { activeRenderers().add(this); }
void MeshRenderer::onDeactivate() { activeRenderers().remove(this); }
// A component destroyed without its deactivation (its scene torn down unbuilt) leaves no trace.
MeshRenderer::~MeshRenderer() { activeRenderers().remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::active() { return activeRenderers().items(); }

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> runtimeMesh) {
  runtimeMesh_ = std::move(runtimeMesh);
}

const Mesh* MeshRenderer::drawnMesh() const {
  return runtimeMesh_ ? runtimeMesh_.get() : primitiveMesh(mesh);
}

Material& MeshRenderer::material(int slot) const {
  const Material* m = &defaultMaterial();
  if (!materials.empty()) {
    // With two materials, slot 5 reads entry 1 and slot -1 reads entry 0. The list must not be
    // empty here, or the upper limit would fall below the lower one.
    const auto i =
        static_cast<std::size_t>(std::clamp(slot, 0, static_cast<int>(materials.size()) - 1));
    if (materials[i]) m = materials[i].get();
  }
  // Materials are shared on purpose: the asset table holds them as changeable objects, and
  // changing one through any renderer is meant to reach them all.
  return const_cast<Material&>(*m);
}

void MeshRenderer::setMaterial(int slot, const Material& m) {
  if (slot < 0) return;
  const auto i = static_cast<std::size_t>(slot);
  // New slots in between copy the last entry, which is what material() already gave for them, so
  // setting slot 3 of a one-entry list leaves slots 1 and 2 looking the same.
  if (materials.size() <= i)
    materials.resize(i + 1, materials.empty() ? AssetRef<Material>() : materials.back());
  materials[i] = AssetRef<Material>(&m);
}

Bounds MeshRenderer::worldBounds() const {
  const Mat4& toWorld = node().localToWorld();
  const Mesh* m = drawnMesh();
  if (!m) {
    const Vec3 at(toWorld[3]);
    return {at, at};
  }
  const Vec3 center(toWorld * glm::vec4(m->bounds().center(), 1.0f));
  const Vec3 half = m->bounds().size() * 0.5f;
  Vec3 extent(0.0f);
  // Each mesh axis adds the absolute value of its world column times the half size, so the box
  // still encloses the mesh's box after a turn: a unit cube turned 45 degrees about y reaches
  // 0.707 along x, not 0.5.
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(toWorld[axis])) * half[axis];
  return {center - extent, center + extent};
}

}  // namespace platform

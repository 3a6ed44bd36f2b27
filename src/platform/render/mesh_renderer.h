#pragma once
// Draws a mesh at its object's pose: a named shape, or a mesh made at run time, with one material
// per material slot of the mesh.
//
//   { "type": "MeshRenderer", "mesh": "Sphere", "materials": ["candy"], "castsBlobShadow": true }
#include <memory>
#include <vector>

#include "platform/content/assets.h"
#include "platform/content/schema.h"
#include "platform/render/active_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/scene/component.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  PrimitiveShape mesh = PrimitiveShape::None;
  // By slot; a slot past the end uses the last one listed (none listed: plain white).
  std::vector<AssetRef<Material>> materials;
  bool enabled = true;
  // A soft dark disc on the ground below it, for round things.
  bool castsBlobShadow = false;

  static void describe(Schema<MeshRenderer>& s);
  void onActivate() override;
  void onDeactivate() override;
  ~MeshRenderer() override;

  // A mesh made at run time, drawn instead of the named shape; null goes back to the shape.
  void setMesh(std::shared_ptr<const Mesh> runtimeMesh);
  // What is drawn: the run-time mesh, else the named shape; null for none.
  const Mesh* drawnMesh() const;

  // The shared material of a slot: changing it changes every renderer that uses it.
  Material& material(int slot = 0) const;
  // `m` must outlive its use here (content materials live for the run).
  void setMaterial(int slot, const Material& m);

  // The drawn mesh's box in world space (a point at the object when there is no mesh).
  Bounds worldBounds() const;

  // Every renderer whose object is active, enabled or not.
  static const std::vector<MeshRenderer*>& active();

 private:
  friend class ActiveList<MeshRenderer>;
  ActiveListPlace activePlace_;
  std::shared_ptr<const Mesh> runtimeMesh_;
};

}  // namespace platform

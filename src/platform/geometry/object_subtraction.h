#pragma once
// The mesh subtraction of two scene objects: the mesh that a's MeshRenderer draws, minus the
// volume of the mesh that b's draws, both where they stand in the world.
//
//   SubtractedMesh cut = subtractObjects(road, cutter);
//   piece.addComponent<MeshRenderer>().setMesh(cut.mesh);  // the piece at the world origin
//
// An object without a renderer or mesh is empty: a b without one leaves a whole. A mesh made here
// keeps the exact solid it came from while it lives, so a piece cut again is cut as finely as the
// first time.
#include <memory>
#include <vector>

#include "platform/content/assets.h"
#include "platform/geometry/solid.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class Object;

struct SubtractedMesh {
  std::shared_ptr<Mesh> mesh;                 // in world coordinates
  std::vector<AssetRef<Material>> materials;  // by slot: each distinct material of its faces
  int cuts = 0;                               // the cuts behind the mesh, this one included
};

SubtractedMesh subtractObjects(const Object& a, const Object& b);

// How many cuts made the mesh the object draws (0 for a mesh not made here).
int cutsOf(const Object& object);

// A mesh to draw: each face lit by its own plane's normal (faces share corners only with faces
// that face the same way, so edges stay hard), face materials as slots.
std::shared_ptr<Mesh> flatShadedMesh(const WeldedSolid& solid);

}  // namespace platform

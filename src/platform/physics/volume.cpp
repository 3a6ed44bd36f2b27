/*
 * Puts volumes and volume groups into the physics world when they are created and takes them out
 * when they are destroyed, and works out a volume's shape in the world on request. On the usual
 * path onDestroy and then the destructor both ask for the removal, so the world has to accept one
 * that is already out. worldBox and worldSphere read the node's pose at the moment of the call and
 * keep nothing.
 */
#include "platform/physics/volume.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace platform {

void Volume::onCreate() { physics().add(*this); }

void Volume::onDestroy() { physics().remove(*this, true); }

// A volume torn down without its destruction hook (its scene never built) leaves no trace; its
// object is already half gone, so nobody is told.
Volume::~Volume() { physics().remove(*this, false); }

void BoxVolume::describe(Schema<BoxVolume>& s) {
  s.setting("center", &BoxVolume::center);
  s.setting("size", &BoxVolume::size);
  describeVolume(s);
}

void BoxVolume::fitTo(const Bounds& localBounds) {
  center = localBounds.center();
  size = localBounds.size();
}

bool BoxVolume::fitToMesh() {
  const auto* renderer = object().getComponent<MeshRenderer>();
  const Mesh* mesh = renderer ? renderer->drawnMesh() : nullptr;
  if (!mesh) return false;
  fitTo(mesh->bounds());
  return true;
}

WorldBox BoxVolume::worldBox() const {
  const Node& n = object().node();
  WorldBox box;
  // Size (4, 2, 0.5) under a world scale of 2 gives half sizes (4, 2, 0.5).
  placeBox(n.localToWorld(), n.rotation(), n.worldScale(), center, size, box);
  return box;
}

void SphereVolume::describe(Schema<SphereVolume>& s) {
  s.setting("center", &SphereVolume::center);
  s.setting("radius", &SphereVolume::radius);
  describeVolume(s);
}

WorldSphere SphereVolume::worldSphere() const {
  WorldSphere sphere;
  // On an unrotated node scaled (1, 3, 2), radius 0.5 becomes 1.5.
  placeSphere(object().node().localToWorld(), center, radius, sphere);
  return sphere;
}

void VolumeGroup::describe(Schema<VolumeGroup>&) {}

void VolumeGroup::onCreate() { physics().addGroup(*this); }

void VolumeGroup::onDestroy() { physics().removeGroup(*this); }

VolumeGroup::~VolumeGroup() { physics().removeGroup(*this); }

void KinematicBody::describe(Schema<KinematicBody>& s) {
  s.setting("isKinematic", &KinematicBody::isKinematic);
}

}  // namespace platform

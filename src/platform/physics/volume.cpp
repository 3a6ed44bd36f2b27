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

// Placing writes the shape where the world keeps it and takes the reach from the values in hand:
// reading back what was just written, in other widths, stalls the processor for longer than
// the rest of placing a volume takes.
Reach BoxVolume::place(WorldBox& out) const {
  const Node& n = object().node();
  WorldBox box;
  box.center = Vec3(n.localToWorld() * glm::vec4(center, 1.0f));
  const glm::mat3 turn = glm::mat3_cast(n.rotation());
  box.axes[0] = turn[0];
  box.axes[1] = turn[1];
  box.axes[2] = turn[2];
  box.half = glm::abs(size * n.worldScale()) * 0.5f;
  out = box;
  return reachOf(box);
}

WorldBox BoxVolume::worldBox() const {
  WorldBox box;
  place(box);
  return box;
}

void SphereVolume::describe(Schema<SphereVolume>& s) {
  s.setting("center", &SphereVolume::center);
  s.setting("radius", &SphereVolume::radius);
  describeVolume(s);
}

Reach SphereVolume::place(WorldSphere& out) const {
  // The longest of the node's world axes scales the radius: all of it from the one matrix.
  const Mat4& m = object().node().localToWorld();
  const Vec3 x(m[0]), y(m[1]), z(m[2]);
  const Vec3 c = x * center.x + y * center.y + z * center.z + Vec3(m[3]);
  const float longest = std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)});
  const float r = std::abs(radius) * std::sqrt(longest);
  out.center = c;
  out.radius = r;
  return {c.x - r, c.x + r, c.z - r, c.z + r};
}

WorldSphere SphereVolume::worldSphere() const {
  WorldSphere sphere;
  place(sphere);
  return sphere;
}

void KinematicBody::describe(Schema<KinematicBody>& s) {
  s.setting("isKinematic", &KinematicBody::isKinematic);
}

}  // namespace platform

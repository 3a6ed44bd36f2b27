#pragma once
// Volumes on scene objects: boxes and spheres that report other objects' volumes entering and
// leaving them (Component::onTriggerEnter / onTriggerExit, to every component of both objects).
// A pair counts when at least one of its volumes is a trigger, both are enabled, both objects
// are active and their layers meet (layer_matrix.h). See physics_world.h for when pairs begin
// and end.
//
//   { "type": "BoxVolume", "center": [0, 1, 0], "size": [4, 2, 0.5], "isTrigger": true }
//   { "type": "SphereVolume", "center": [0, 0, 0], "radius": 0.25, "isTrigger": true }
//   { "type": "KinematicBody", "isKinematic": true }
#include <cstdint>

#include "platform/content/schema.h"
#include "platform/physics/shapes.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class Volume : public Component {
 public:
  bool isTrigger = false;
  bool enabled = true;
  // State: how many pairs the volume is part of now (that have been told).
  int touching = 0;

  // A volume is in the world from its creation to its destruction; while its object is inactive
  // or it is disabled the step leaves it out, which ends its pairs.
  void onCreate() override;
  void onDestroy() override;
  ~Volume() override;

  bool isSphere() const { return sphere_; }

 protected:
  explicit Volume(bool sphere) : sphere_(sphere) {}

  template <class T>
  static void describeVolume(Schema<T>& s) {
    s.setting("isTrigger", static_cast<bool T::*>(&Volume::isTrigger));
    s.setting("enabled", static_cast<bool T::*>(&Volume::enabled));
    s.state("touching", static_cast<int T::*>(&Volume::touching));
  }

 private:
  friend class PhysicsWorld;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t worldSlot_ = kNoSlot;
  bool sphere_;
};

// A box in the object's local units: `center` and `size` before the node's scale; turned with
// the node's world rotation and scaled by its world scale (exact unless a rotated parent scales
// unevenly). A negative size counts as its length.
class BoxVolume : public Volume {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  BoxVolume() : Volume(false) {}
  static void describe(Schema<BoxVolume>& s);

  // The box becomes `localBounds` (in the object's local units), such as a mesh's bounds.
  void fitTo(const Bounds& localBounds);
  // Fits the box to the mesh the object's MeshRenderer draws; false, box unchanged, without one.
  bool fitToMesh();

  WorldBox worldBox() const;
};

// A sphere: `center` in local units, `radius` scaled by the largest axis of the world scale (the
// longest of the node's world axes).
class SphereVolume : public Volume {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  SphereVolume() : Volume(true) {}
  static void describe(Schema<SphereVolume>& s);

  WorldSphere worldSphere() const;
};

// The volumes on the objects beneath this one (not its own), bounded together in the step: one
// bound stands for them all, worked out from their local poses under this object, and each is
// placed in the world and tested on its own only where something that may pair with them reaches
// that bound. A crowd carried along by a moving object costs the bound, not its members' world
// poses, until it meets something. Pairs and notices are the same as without the group; volumes
// on a layer that meets itself are left out of it, since they may pair with each other.
//
//   { "type": "VolumeGroup" }
class VolumeGroup : public Component {
 public:
  static void describe(Schema<VolumeGroup>& s);

  void onCreate() override;
  void onDestroy() override;
  ~VolumeGroup() override;

 private:
  friend class PhysicsWorld;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t worldSlot_ = kNoSlot;
};

// A body moved by code rather than by forces. The world runs no forces, so every volume, with a
// body or without, is placed where its node is at each step; the flag is what the game sets and
// reads (the road's cut pieces are given a kinematic body).
class KinematicBody : public Component {
 public:
  bool isKinematic = true;

  static void describe(Schema<KinematicBody>& s);
};

}  // namespace platform

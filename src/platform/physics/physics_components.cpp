/*
 * Registers the physics component types by name and ties the project's layer matrix to the physics
 * world.
 */
#include "platform/physics/physics_components.h"

#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume.h"

namespace platform {

void registerPhysicsComponents() {
  ComponentRegistry& r = componentRegistry();
  // BoxVolume stands for the whole set: once it is found, a repeated call adds neither the types
  // nor the project member again.
  if (r.find("BoxVolume")) return;
  r.add<BoxVolume>("BoxVolume");
  r.add<SphereVolume>("SphereVolume");
  r.add<KinematicBody>("KinematicBody");
  r.add<VolumeGroup>("VolumeGroup");
  // Content without a matrix has every layer meet every layer, whatever was loaded before.
  addProjectMember("layerCollisions", [](const Json* member, const std::string& file) {
    const LayerMatrix matrix = member ? LayerMatrix::fromJson(*member, file) : LayerMatrix();
    // Holds its own copy, since the local is gone when this runs; until then the world keeps its
    // old matrix.
    return std::function<void()>([matrix] { physics().setLayerMatrix(matrix); });
  });
}

}  // namespace platform

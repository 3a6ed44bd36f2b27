#pragma once
namespace platform {
// The volume, volume group and body components, and the layer matrix of content/project.json
// ("layerCollisions", see layer_matrix.h).
void registerPhysicsComponents();
}  // namespace platform

#pragma once
// The render service's component types (MeshRenderer, Camera, Light, AmbientLight) and its asset
// kind (materials), registered by registerPlatformComponents.

namespace platform {

void registerRenderComponents();

}  // namespace platform

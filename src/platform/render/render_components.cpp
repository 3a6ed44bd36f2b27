/*
 * Puts the render component types in the shared registry under the names given here, then adds the
 * material loader to the asset loaders.
 */
#include "platform/render/render_components.h"

#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace platform {

void registerRenderComponents() {
  ComponentRegistry& r = componentRegistry();
  // MeshRenderer is added first, so finding it means an earlier call ran; the loader isn't added
  // twice.
  if (r.find("MeshRenderer")) return;
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<AmbientLight>("AmbientLight");
  r.add<ParticleSystem>("ParticleSystem");
  addAssetLoader(loadMaterials);
}

}  // namespace platform

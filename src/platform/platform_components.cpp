/*
 * Runs the registration function of each platform service in turn; no component type is named
 * here, so only a new service with a registration function of its own needs another line.
 */
#include "platform/platform_components.h"

#include "platform/animation/animation_components.h"
#include "platform/audio/audio_components.h"
#include "platform/content/component_registry.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/services/haptics_component.h"
#include "platform/ui/ui_components.h"

namespace platform {

void registerPlatformComponents() {
  // Each service adds its own types here.
  registerUiComponents();
  registerRenderComponents();
  registerAudioComponents();
  registerHapticsComponents();
  registerAnimationComponents();
  registerPhysicsComponents();
}

}  // namespace platform

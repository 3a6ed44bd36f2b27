/*
 * Registers the Animator component and the clip loader; a repeated call finds "Animator" present
 * and returns, so the loader is not added twice.
 */
#include "platform/animation/animation_components.h"

#include "platform/animation/animator.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"

namespace platform {

void registerAnimationComponents() {
  ComponentRegistry& r = componentRegistry();
  if (r.find("Animator")) return;
  r.add<Animator>("Animator");
  addAssetLoader(loadAnimations);
}

}  // namespace platform

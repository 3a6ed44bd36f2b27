#include "platform/platform_components.h"

#include "platform/content/component_registry.h"

namespace platform {

void registerPlatformComponents() {
  // Each service adds its own types here.
}

}  // namespace platform

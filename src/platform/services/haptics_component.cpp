/*
 * Offers impact() to content under the operation name "Impact" and registers the component,
 * looking it up first so repeated calls add nothing.
 */
#include "platform/services/haptics_component.h"

#include "platform/content/component_registry.h"

namespace platform {

void HapticFeedback::describe(Schema<HapticFeedback>& s) {
  s.operation("Impact", &HapticFeedback::impact);
}

void registerHapticsComponents() {
  if (!componentRegistry().find("HapticFeedback"))
    componentRegistry().add<HapticFeedback>("HapticFeedback");
}

}  // namespace platform

/*
 * Publishes the target and three operations to the schema; Show and Hide both end in SetActive.
 */
#include "platform/ui/active_switch.h"

#include "platform/scene/object.h"

namespace platform {

void ActiveSwitch::describe(Schema<ActiveSwitch>& s) {
  s.setting("target", &ActiveSwitch::target);
  s.operation("Show", &ActiveSwitch::Show);
  s.operation("Hide", &ActiveSwitch::Hide);
  s.operation("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool active) {
  // With no target to resolve, nothing happens.
  if (Object* o = target.get()) o->setActive(active);
}

}  // namespace platform

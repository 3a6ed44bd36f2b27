/*
 * Adds seven component types to the platform's registry under explicit names.
 */
#include "flow/game_components.h"

#include "analytics/attribution_manager.h"
#include "analytics/sdk_manager.h"
#include "data/data_manager.h"
#include "flow/demo_round.h"
#include "platform/content/component_registry.h"

namespace fizzrun {

void registerGameComponents() {
  platform::ComponentRegistry& r = platform::componentRegistry();
  // DemoDirector stands for the whole list: once it is found, a repeated call leaves before adding
  // a name twice.
  if (r.find("DemoDirector")) return;
  r.add<AttributionManager>("AttributionManager");
  r.add<DataManager>("DataManager");
  r.add<DemoDirector>("DemoDirector");
  r.add<DemoGate>("DemoGate");
  r.add<DemoRecorder>("DemoRecorder");
  r.add<DemoRoller>("DemoRoller");
  r.add<SDKManager>("SDKManager");
}

}  // namespace fizzrun

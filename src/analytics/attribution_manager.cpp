/*
 * Starts install attribution at scene set-up and renews it on each pause change, with both paths
 * meeting in Connect, which tests the key before any client exists. Only the set-up path reports a
 * refused key.
 */
#include "analytics/attribution_manager.h"

#include "platform/core/log.h"
#include "platform/services/install_attribution.h"
#include "platform/services/install_mode.h"

namespace fizzrun {

using namespace platform;

void AttributionManager::describe(Schema<AttributionManager>& s) {
  s.setting("apiKey", &AttributionManager::apiKey);
  s.operation("Inititalize", &AttributionManager::Inititalize);
}

void AttributionManager::onSetUp() { Inititalize(); }

// One trip to the background and back runs Connect twice, once per change of state.
void AttributionManager::onPause(bool /*paused*/) {
  // Pause and resume alike; the authoring tool's play sessions are no installs.
  if (runsInAuthoringTool()) return;
  Connect();
}

void AttributionManager::Inititalize() {
  if (!Connect()) {
    log::error(
        "AttributionManager: the API key is malformed (it must be 32 upper-case letters and "
        "digits); install attribution stays off");
    return;
  }
  log::debug("AttributionManager: install attribution connecting");
}

bool AttributionManager::Connect() {
  // Checked first because installAttribution takes the key, so a malformed one must never get that
  // far.
  if (!InstallAttribution::isWellFormedKey(apiKey.reveal())) return false;
  InstallAttribution& client = installAttribution(apiKey);
  client.sendEvent("name");
  client.sendEvent("nameWithValue", "value");
  client.connect();
  return true;
}

}  // namespace fizzrun

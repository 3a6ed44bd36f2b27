/*
 * Turns each call on the attribution client into an outbox record. installAttribution() checks the
 * form of the key, keeps only the verdict in the one shared client and records a start.
 */
#include "platform/services/install_attribution.h"

#include <algorithm>

#include "platform/services/analytics_outbox.h"

namespace platform {

bool InstallAttribution::isWellFormedKey(std::string_view key) {
  // The length test also rejects an empty key, which all_of alone would accept.
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

void InstallAttribution::sendEvent(std::string_view name) {
  Json details = Json::object();
  details["name"] = name;
  recordAnalyticsCall("attribution", "sendEvent", std::move(details));
}

void InstallAttribution::sendEvent(std::string_view name, std::string_view value) {
  Json details = Json::object();
  details["name"] = name;
  details["value"] = value;
  recordAnalyticsCall("attribution", "sendEvent", std::move(details));
}

void InstallAttribution::connect() { recordAnalyticsCall("attribution", "connect"); }

InstallAttribution& installAttribution(const SecretText& apiKey) {
  static InstallAttribution client;
  // Runs on every call, unlike the construction of the static: a later call with a malformed key
  // turns keyValid() false for everyone holding the client.
  client.keyValid_ = InstallAttribution::isWellFormedKey(apiKey.reveal());
  Json details = Json::object();
  details["keyValid"] = client.keyValid_;
  recordAnalyticsCall("attribution", "start", std::move(details));
  return client;
}

}  // namespace platform

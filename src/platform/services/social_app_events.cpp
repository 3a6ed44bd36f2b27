/*
 * Writes calls on the social client to the outbox and keeps two flags for callers to query.
 * Neither flag holds back a record: app events are written whether or not tracking is enabled.
 */
#include "platform/services/social_app_events.h"

#include "platform/services/analytics_outbox.h"

namespace platform {

void SocialAppEvents::initialize(std::function<void()> onInitialized) {
  initialized_ = true;
  recordAnalyticsCall("social", "initialize");
  // Last, so the callback sees isInitialized() as true and anything it records follows the
  // initialize record.
  if (onInitialized) onInitialized();
}

void SocialAppEvents::activateApp() { recordAnalyticsCall("social", "activateApp"); }

void SocialAppEvents::setAdvertiserTrackingEnabled(bool enabled) {
  tracking_ = enabled;
  Json details = Json::object();
  details["enabled"] = enabled;
  recordAnalyticsCall("social", "setAdvertiserTracking", std::move(details));
}

void SocialAppEvents::logAppEvent(std::string_view name, float valueToSum,
                                  const std::vector<std::pair<std::string, int>>& parameters) {
  Json details = Json::object();
  details["name"] = name;
  // Always a fraction (1.0, not 1), so a forwarder reads a number to sum, not a count.
  const Json shortest = floatToJson(valueToSum);
  // If floatToJson gives the integer 2 for 2.0f, the record gets the double 2.0. Other values stay
  // as it gave them, since widening 0.1f would give 0.10000000149011612.
  details["valueToSum"] =
      shortest.is_number_integer() ? Json(static_cast<double>(valueToSum)) : shortest;
  Json params = Json::object();
  // A repeated key ends with its last value.
  for (const auto& [key, value] : parameters) params[key] = value;
  details["parameters"] = std::move(params);
  recordAnalyticsCall("social", "appEvent", std::move(details));
}

void SocialAppEvents::reset() {
  initialized_ = false;
  tracking_ = false;
}

SocialAppEvents& socialAppEvents() {
  static SocialAppEvents client;
  return client;
}

}  // namespace platform

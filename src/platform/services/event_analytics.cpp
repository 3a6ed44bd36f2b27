#include "platform/services/event_analytics.h"

#include "platform/services/analytics_outbox.h"

namespace platform {

std::string_view dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::Missing:
      return "Missing";
    case DependencyStatus::Disabled:
      return "Disabled";
    case DependencyStatus::UpdateRequired:
      return "UpdateRequired";
  }
  return "Missing";
}

EventAnalytics::~EventAnalytics() { waitForDependencyCheck(); }

void EventAnalytics::checkDependencies(DependencyCheckDone done) {
  waitForDependencyCheck();
  // Recorded here, on the caller's thread: the outcome's moment depends on the scheduler, and the
  // records must read the same in every run of the same script.
  recordAnalyticsCall("event", "checkDependencies");
  // The thread gets copies only; it shares nothing with the client.
  check_ = std::thread([done = std::move(done), status = outcome_] {
    if (done) done(status, AppHandle{"default"});
  });
}

void EventAnalytics::waitForDependencyCheck() {
  if (check_.joinable()) check_.join();
}

void EventAnalytics::logEvent(std::string_view name, std::string_view parameterName,
                              std::string_view parameterValue) {
  Json details = Json::object();
  details["name"] = name;
  details["parameter"] = parameterName;
  details["value"] = parameterValue;
  recordAnalyticsCall("event", "event", std::move(details));
}

void EventAnalytics::reset() {
  waitForDependencyCheck();
  outcome_ = DependencyStatus::Available;
}

EventAnalytics& eventAnalytics() {
  static EventAnalytics client;
  return client;
}

}  // namespace platform

#include "platform/services/event_analytics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <utility>
#endif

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
  // The completion gets copies only; it shares nothing with the client.
  auto complete = [done = std::move(done), status = outcome_] {
    if (done) done(status, AppHandle{"default"});
  };
#ifdef __EMSCRIPTEN__
  pending_ = std::move(complete);
  emscripten_async_call(&EventAnalytics::completeDeferred, this, 0);
#else
  check_ = std::thread(std::move(complete));
#endif
}

#ifdef __EMSCRIPTEN__
void EventAnalytics::completeDeferred(void* client) {
  static_cast<EventAnalytics*>(client)->waitForDependencyCheck();
}

// With one thread, waiting for the completion is running it now, if its task has not yet.
void EventAnalytics::waitForDependencyCheck() {
  if (auto pending = std::exchange(pending_, nullptr)) pending();
}
#else
void EventAnalytics::waitForDependencyCheck() {
  if (check_.joinable()) check_.join();
}
#endif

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

/*
 * Writes each call on the progression client to the outbox; the initialized flag is only reported,
 * and holds no record back.
 */
#include "platform/services/progression_analytics.h"

#include "platform/services/analytics_outbox.h"

namespace platform {

std::string_view progressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enum, such as a cast integer. Without a default case,
  // compilers can warn when a new status is not handled.
  return "Start";
}

void ProgressionAnalytics::initialize() {
  initialized_ = true;
  recordAnalyticsCall("progression", "initialize");
}

void ProgressionAnalytics::addProgressionEvent(ProgressionStatus status,
                                               std::string_view progression) {
  Json details = Json::object();
  details["status"] = progressionStatusName(status);
  details["progression"] = progression;
  recordAnalyticsCall("progression", "progressionEvent", std::move(details));
}

ProgressionAnalytics& progressionAnalytics() {
  static ProgressionAnalytics client;
  return client;
}

}  // namespace platform

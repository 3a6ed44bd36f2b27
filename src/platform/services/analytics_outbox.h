#pragma once
// Where the analytics and attribution clients put what they are given: one JSON record per call,
// appended to <saveDir>/analytics-outbox.jsonl (flushed per record, so a studio can forward the
// file) and kept in memory for the headless driver. Without a save directory (unit tests) the
// records stay in memory only.
//
// A record: {"time": "<UTC, ISO 8601, milliseconds>", "client": KIND, "call": CALL, ...details}
// with KIND one of "progression", "event", "social", "attribution".
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json_number.h"

namespace platform {

// Clients call this; safe from any thread.
void recordAnalyticsCall(std::string_view client, std::string_view call,
                         Json details = Json::object());

// Records made since the last call, oldest first.
std::vector<Json> takeRecentReports();

// The outbox file of this run; empty when there is no save directory.
std::string analyticsOutboxPath();

}  // namespace platform

/*
 * Appends each analytics call as a JSON line to a file in the save directory and keeps the latest
 * records in memory. The record is built and serialised before the lock is taken; the mutex then
 * guards the file, its path and the recent list. With no directory, or a file that failed to open,
 * records go to memory only.
 */
#include "platform/services/analytics_outbox.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/log.h"
#include "platform/storage/data_directory.h"

namespace platform {
namespace {

struct Outbox {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;  // the file open (or last tried); follows the save directory
  std::vector<Json> recent;
  ~Outbox() {
    if (file) std::fclose(file);
  }
};

Outbox& outbox() {
  static Outbox o;
  return o;
}

std::string utcTimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // Taken from the same instant as the seconds, so both parts agree: 1700000012345 ms leaves 345,
  // written as ".345Z".
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
  char text[48];
  std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(millis));
  return text;
}

}  // namespace

std::string analyticsOutboxPath() {
  const std::string& dir = saveDirectory();
  return dir.empty() ? std::string() : dir + "/analytics-outbox.jsonl";
}

void recordAnalyticsCall(std::string_view client, std::string_view call, Json details) {
  Json record = Json::object();
  record["time"] = utcTimeStamp();
  record["client"] = client;
  record["call"] = call;
  // Merged last, so a detail with the key "time", "client" or "call" replaces the value set above.
  for (auto& [key, value] : details.items()) record[key] = std::move(value);
  // Names come from the game; a stray byte must not cost the record.
  const std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace);

  bool cannotOpen = false;
  std::string path = analyticsOutboxPath();
  {
    Outbox& o = outbox();
    const std::lock_guard lock(o.mutex);
    if (path != o.path) {
      if (o.file) std::fclose(o.file);
      o.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
      // Stored even if the open failed, so later records do not try again until the path changes.
      o.path = path;
      cannotOpen = !path.empty() && !o.file;  // said once per path
    }
    if (o.file) {
      std::fprintf(o.file, "%s\n", line.c_str());
      std::fflush(o.file);
    }
    // A run nobody reads keeps only the latest records in memory.
    constexpr std::size_t kRecentLimit = 1000;
    if (o.recent.size() >= kRecentLimit) o.recent.erase(o.recent.begin());
    o.recent.push_back(std::move(record));
  }
  // Logged after the lock is released, since the mutex is not recursive and a log handler could
  // come back here.
  if (cannotOpen) log::error("analytics: cannot write the outbox " + path);
}

std::vector<Json> takeRecentReports() {
  Outbox& o = outbox();
  const std::lock_guard lock(o.mutex);
  std::vector<Json> out;
  // The swap leaves the shared list empty, so each record is handed out at most once.
  out.swap(o.recent);
  return out;
}

}  // namespace platform

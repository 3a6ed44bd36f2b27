#include "dump_summary.h"

#include <cstdio>
#include <limits>

namespace fizzrun {

namespace {

// A dump shows a time that no float holds (a script's huge time scale) as null.
double timeOf(const platform::Json& dump) {
  const platform::Json& time = dump["time"];
  return time.is_number() ? time.get<double>() : std::numeric_limits<double>::infinity();
}

}  // namespace

std::string dumpSummary(const platform::Json& dump) {
  const platform::Json& blocks = dump["blocks"];
  // The level strip counts from 1.
  const long long level = blocks["LevelData"]["continousLevel"].get<long long>() + 1;
  const long long balls = blocks["PlayerData"]["playerBalls"].get<long long>();
  char line[160];
  std::snprintf(line, sizeof line, "%7.2f s  frame %-6lld %-10s level %lld, %lld %s", timeOf(dump),
                dump["frame"].get<long long>(), dump["state"].get<std::string>().c_str(), level,
                balls, balls == 1 ? "ball" : "balls");
  return line;
}

}  // namespace fizzrun

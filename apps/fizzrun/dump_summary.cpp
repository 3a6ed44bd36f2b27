/*
 * Each line is built purely from the JSON that HeadlessDriver::dump() writes, so the keys read
 * here must keep the names and types given there. The small helpers pull out the time, level,
 * balls and open panels, and the public functions format them without keeping any state.
 */
#include "dump_summary.h"

#include <cstdio>
#include <limits>

namespace fizzrun {

namespace {

// A dump shows a time that no float holds (a script's huge time scale) as null.
double timeOf(const platform::Json& dump) {
  // Infinity stands in for the null, so the time column still prints something.
  const platform::Json& time = dump["time"];
  return time.is_number() ? time.get<double>() : std::numeric_limits<double>::infinity();
}

// The level strip counts from 1.
long long shownLevel(const platform::Json& dump) {
  return dump["blocks"]["LevelData"]["continousLevel"].get<long long>() + 1;
}

std::string ballsOf(const platform::Json& dump) {
  const long long balls = dump["blocks"]["PlayerData"]["playerBalls"].get<long long>();
  return std::to_string(balls) + (balls == 1 ? " ball" : " balls");
}

bool panelShown(const platform::Json& dump, const std::string& panel) {
  for (const platform::Json& shown : dump["panels"])
    if (shown.is_string() && shown.get<std::string>() == panel) return true;
  return false;
}

}  // namespace

std::string dumpSummaryHeader() {
  char line[80];
  // The widths mirror dumpSummary: 9 covers "%7.2f s", and 12 covers "frame " plus six digits.
  // Change both formats together or the columns drift apart.
  std::snprintf(line, sizeof line, "%9s  %-12s %-10s %s", "time", "frame", "state", "level, balls");
  return line;
}

std::string dumpSummary(const platform::Json& dump) {
  char line[160];
  std::snprintf(line, sizeof line, "%7.2f s  frame %-6lld %-10s level %lld, %s", timeOf(dump),
                dump["frame"].get<long long>(), dump["state"].get<std::string>().c_str(),
                shownLevel(dump), ballsOf(dump).c_str());
  return line;
}

std::string runEnding(const platform::Json& dump) {
  const std::string state = dump["state"].get<std::string>();
  const long long zone = dump["blocks"]["CoinData"]["goalMultiplier"].get<long long>();
  const std::string multiplier = "x" + std::to_string(zone);
  // The same state covers two moments, told apart by the panel. With a stored level of 3,
  // shownLevel gives 4: before the panel opens that is the level won, afterwards the level won is
  // 3.
  if (state == "LevelClear") {
    // The level-clear panel opens once the fizz has stopped, with the level counted on.
    if (panelShown(dump, "LevelClear"))
      return "the run: won level " + std::to_string(shownLevel(dump) - 1) + " with " +
             ballsOf(dump) + " at " + multiplier;
    // A multiplier of zero is left out, as no zone has been reached yet.
    return "the run: won level " + std::to_string(shownLevel(dump)) + " with " + ballsOf(dump) +
           ", the fizz still rising" + (zone > 0 ? " at " + multiplier : std::string());
  }
  const std::string level = "level " + std::to_string(shownLevel(dump));
  if (state == "GameOver") return "the run: lost " + level;
  for (const char* onTheWay : {"Gameplay", "Jump", "Wait", "Detonate", "PreDet"})
    if (state == onTheWay)
      return "the run: " + level + " still on the way (" + state + ", " + ballsOf(dump) + ")";
  return "the run: " + level + " not started (" + state + ")";
}

}  // namespace fizzrun

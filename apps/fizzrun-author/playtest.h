#pragma once
// fizzrun-author playtest: plays levels headless from a fresh save with the playtest bot, prints
// one row per level, keeps a replay of each, and draws the curve of the levels as an SVG chart.
#include <string>
#include <vector>

namespace fizzrun {

extern const char* const kPlaytestHelp;

struct PlaytestOptions {
  std::string contentDir = "content";
  std::vector<std::string> levels;  // template names (Level03) or numbers from 1; empty: all
  std::string chart;                // an SVG to draw; empty: none
  std::string replays = "playtest-replays";
};

// 0 when every level played was cleared and no run without hazard hits ended below its stored
// count; 1 when one was not, naming it; 2 when the content or the options are unusable.
int playtest(const PlaytestOptions& options);

// What the bot made of one level, for the table and the chart.
struct PlaytestRow {
  std::string name;
  int index = 0;        // the layout index
  int map = 0;          // the index of the map shown, into LevelManager's Maps
  std::string mapName;  // its object's name
  int pieces = 0;
  int stored = 0;
  int reached = 0;  // at the jump; 0 when it never jumped
  float power = 0.0f;
  int zone = 0;
  int hazardPieces = 0;
  int hazardHits = 0;
  int diamondsTaken = 0;
  int diamondsOnTrack = 0;
  float reward = 0.0f;  // what the level-clear screen paid
  bool gift = false;    // the screen offered the chests
  double seconds = 0.0;
  std::string fault;  // empty when the level passed
};

// The chart: reachable and reached counts, hazards and diamonds per level, the map bands.
std::string playtestChart(const std::vector<PlaytestRow>& rows);

}  // namespace fizzrun

#pragma once
// The debug log: debug lines, warnings and errors, to a log file, a list that the headless driver
// reports, and stderr. The console stays quiet: stderr carries warnings and errors, and debug
// lines only when asked for (--verbose).
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

void debug(std::string_view line);
// Something the player may notice (no sound device), that the game carries on without.
void warning(std::string_view line);
void error(std::string_view line);

// Also write every line to this file (appending); an empty path stops file logging.
bool openFile(const std::string& path);
// Echo warnings and errors to stderr (on by default).
void setEcho(bool echo);
// Echo debug lines to stderr too (off by default).
void setVerbose(bool verbose);

enum class Level { Debug, Warning, Error };

struct Line {
  Level level = Level::Debug;
  std::string text;
  bool isError() const { return level == Level::Error; }
  // As the log file shows it: "warning: " or "error: " before the text.
  std::string shown() const;
};
// Lines logged since the last call, oldest first.
std::vector<Line> takeRecent();

}  // namespace platform::log

#pragma once
// The debug log: plain debug lines and error lines, to stderr, a log file, and a list that the
// headless driver reports.
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

void debug(std::string_view line);
void error(std::string_view line);

// Also write every line to this file (appending); an empty path stops file logging.
bool openFile(const std::string& path);
// Echo lines to stderr (on by default).
void setEcho(bool echo);

struct Line {
  bool isError = false;
  std::string text;
};
// Lines logged since the last call, oldest first.
std::vector<Line> takeRecent();

}  // namespace platform::log

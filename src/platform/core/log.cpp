#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace platform::log {
namespace {

const char* prefixOf(Level level) {
  switch (level) {
    case Level::Warning:
      return "warning: ";
    case Level::Error:
      return "error: ";
    case Level::Debug:
      break;
  }
  return "";
}

// A client's completion may log from its own thread; everything else logs from the main loop.
struct Sink {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool echo = true;
  bool verbose = false;
  std::vector<Line> recent;
  ~Sink() {
    if (file) std::fclose(file);
  }
};

Sink& sink() {
  static Sink s;
  return s;
}

void write(Level level, std::string_view line) {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  const char* prefix = prefixOf(level);
  const int size = static_cast<int>(line.size());
  if (s.echo && (level != Level::Debug || s.verbose))
    std::fprintf(stderr, "%s%.*s\n", prefix, size, line.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix, size, line.data());
    std::fflush(s.file);
  }
  // Kept for the headless driver's reports; a run nobody reads keeps only the latest lines.
  constexpr std::size_t kRecentLimit = 1000;
  if (s.recent.size() >= kRecentLimit) s.recent.erase(s.recent.begin());
  s.recent.push_back({level, std::string(line)});
}

}  // namespace

void debug(std::string_view line) { write(Level::Debug, line); }
void warning(std::string_view line) { write(Level::Warning, line); }
void error(std::string_view line) { write(Level::Error, line); }

std::string Line::shown() const { return prefixOf(level) + text; }

bool openFile(const std::string& path) {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  return path.empty() || s.file != nullptr;
}

void setEcho(bool echo) {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void setVerbose(bool verbose) {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

std::vector<Line> takeRecent() {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  std::vector<Line> out;
  out.swap(s.recent);
  return out;
}

}  // namespace platform::log

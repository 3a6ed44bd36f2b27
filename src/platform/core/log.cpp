#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace platform::log {
namespace {

// A client's completion may log from its own thread; everything else logs from the main loop.
struct Sink {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool echo = true;
  std::vector<Line> recent;
  ~Sink() {
    if (file) std::fclose(file);
  }
};

Sink& sink() {
  static Sink s;
  return s;
}

void write(bool isError, std::string_view line) {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  const char* prefix = isError ? "error: " : "";
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
  // Kept for the headless driver's reports; a run nobody reads keeps only the latest lines.
  constexpr std::size_t kRecentLimit = 1000;
  if (s.recent.size() >= kRecentLimit) s.recent.erase(s.recent.begin());
  s.recent.push_back({isError, std::string(line)});
}

}  // namespace

void debug(std::string_view line) { write(false, line); }
void error(std::string_view line) { write(true, line); }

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

std::vector<Line> takeRecent() {
  Sink& s = sink();
  const std::lock_guard lock(s.mutex);
  std::vector<Line> out;
  out.swap(s.recent);
  return out;
}

}  // namespace platform::log

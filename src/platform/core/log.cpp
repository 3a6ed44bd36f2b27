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

// The latest lines, for the headless driver's reports; a run nobody reads keeps only the latest
// 1000, and no more text than the block holds. The texts share one block and their places
// another, both made once, so a line logged in play allocates nothing.
class RecentLines {
 public:
  void add(Level level, std::string_view line) {
    if (text_.empty()) {
      text_.resize(kMostBytes);
      lines_.resize(kMostLines);
    }
    line = line.substr(0, kMostBytes);
    while (count_ == kMostLines || used_ + line.size() > kMostBytes) dropOldest();
    const std::size_t start = (textStart_ + used_) % kMostBytes;
    for (std::size_t i = 0; i < line.size(); ++i) text_[(start + i) % kMostBytes] = line[i];
    lines_[(first_ + count_) % kMostLines] = {level, start, line.size()};
    ++count_;
    used_ += line.size();
  }

  std::vector<Line> take() {
    std::vector<Line> out;
    out.reserve(count_);
    for (std::size_t n = 0; n < count_; ++n) {
      const Kept& kept = lines_[(first_ + n) % kMostLines];
      Line& line = out.emplace_back(Line{kept.level, std::string(kept.size, ' ')});
      for (std::size_t i = 0; i < kept.size; ++i)
        line.text[i] = text_[(kept.start + i) % kMostBytes];
    }
    first_ = count_ = textStart_ = used_ = 0;
    return out;
  }

 private:
  static constexpr std::size_t kMostLines = 1000;
  static constexpr std::size_t kMostBytes = std::size_t{1} << 18;
  struct Kept {
    Level level = Level::Debug;
    std::size_t start = 0;  // in text_, which the text may run past the end of and round
    std::size_t size = 0;
  };
  void dropOldest() {
    const Kept& oldest = lines_[first_];
    textStart_ = (textStart_ + oldest.size) % kMostBytes;
    used_ -= oldest.size;
    first_ = (first_ + 1) % kMostLines;
    --count_;
  }

  std::vector<char> text_;
  std::vector<Kept> lines_;
  std::size_t first_ = 0, count_ = 0;  // in lines_
  std::size_t textStart_ = 0, used_ = 0;  // in text_
};

// A client's completion may log from its own thread; everything else logs from the main loop.
struct Sink {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool echo = true;
  bool verbose = false;
  RecentLines recent;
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
  s.recent.add(level, line);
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
  return s.recent.take();
}

}  // namespace platform::log

#include "platform/window/frame_times.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void FrameTimes::add(double seconds) {
  seconds = std::max(seconds, 0.0);
  // A hair over, so a time written in whole steps lands in its own step, not the one below.
  const int step = std::min(static_cast<int>(seconds / kStep + 1e-6), kSteps - 1);
  ++steps_[static_cast<std::size_t>(step)];
  ++count_;
  worst_ = std::max(worst_, seconds);
  recent_[static_cast<std::size_t>(recentNext_)] = seconds;
  recentNext_ = (recentNext_ + 1) % kRecent;
  recentCount_ = std::min(recentCount_ + 1, kRecent);
}

double FrameTimes::medianSeconds() const {
  if (count_ == 0) return 0.0;
  // The middle frame's step (the upper of the two middle ones for an even count).
  const int middle = count_ / 2;
  int seen = 0;
  for (int step = 0; step < kSteps; ++step) {
    seen += steps_[static_cast<std::size_t>(step)];
    if (seen > middle) return step * kStep;
  }
  return worst_;
}

double FrameTimes::recentMeanSeconds() const {
  if (recentCount_ == 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < recentCount_; ++i) sum += recent_[static_cast<std::size_t>(i)];
  return sum / recentCount_;
}

double FrameTimes::recentWorstSeconds() const {
  double worst = 0.0;
  for (int i = 0; i < recentCount_; ++i) worst = std::max(worst, recent_[static_cast<std::size_t>(i)]);
  return worst;
}

std::string FrameTimes::summary() const {
  char line[128];
  std::snprintf(line, sizeof line, "%d frames, median %.1f ms, worst %.1f ms", count_,
                medianSeconds() * 1000.0, worst_ * 1000.0);
  return line;
}

}  // namespace platform

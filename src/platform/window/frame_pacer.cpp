#include "platform/window/frame_pacer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kMostRefreshesPerFrame = 4;
constexpr float kUnknownRefreshRate = 60.0f;
}  // namespace

FramePace framePace(int targetFrameRate, int vSyncCount, float refreshRate) {
  const double refresh = refreshRate > 0.0f ? refreshRate : kUnknownRefreshRate;
  if (vSyncCount > 0) {
    const int every = std::min(vSyncCount, kMostRefreshesPerFrame);
    return {every, every / refresh};
  }
  if (targetFrameRate > 0) return {0, 1.0 / targetFrameRate};
  return {0, 1.0 / refresh};
}

double FramePacer::waitAfterFrame(double now, double interval) {
  if (interval <= 0.0 || deadline_ < 0.0) {
    // No pace, or the first frame: the schedule starts now.
    deadline_ = interval <= 0.0 ? -1.0 : now;
    return 0.0;
  }
  const double next = deadline_ + interval;
  if (now < next) {
    deadline_ = next;
    return next - now;
  }
  // Late: a little, and the next frame starts at once to catch up; a whole frame, and the
  // schedule starts again from now.
  deadline_ = now < next + interval ? next : now;
  return 0.0;
}

}  // namespace platform

#pragma once
// The pace of the desktop frame loop, from the game's frame rate and vertical sync settings
// (Time::targetFrameRate, Time::vSyncCount). The swap interval asks the driver to wait for the
// display; the pacer's own wait keeps the pace where the driver does not (an offscreen window).
namespace platform {

struct FramePace {
  int swapInterval = 1;  // 0: swap at once; N: wait for every Nth refresh
  double seconds = 0.0;  // how long a frame lasts; 0: as fast as frames go
};

// vSyncCount > 0 wins over targetFrameRate; with neither set, frames follow the display.
FramePace framePace(int targetFrameRate, int vSyncCount, float refreshRate);

class FramePacer {
 public:
  // Called when a frame is done, at `now` (seconds on any steady clock): how long to wait before
  // the next frame starts. Frames keep a steady schedule; a frame late by more than one whole
  // interval starts a new schedule instead of rushing to catch up.
  double waitAfterFrame(double now, double interval);

 private:
  double deadline_ = -1.0;
};

}  // namespace platform

#pragma once
// The game in a window. Before each frame the window hands its events on; after the frame (and
// after the interface has filled its draw list) the renderer draws, a screenshot is taken when one
// is due, and the frame is shown and paced by the game's frame rate and vertical sync settings.
// F3 shows the frame statistics over the game; the log gets their summary when the game ends.
#include <chrono>
#include <memory>
#include <string>

#include "headless_driver.h"
#include "platform/render/renderer.h"
#include "platform/ui/frame_stats_overlay.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/frame_times.h"
#include "platform/window/window.h"

namespace platform {
class FrameLoop;
}

namespace fizzrun {

class WindowedGame {
 public:
  struct Settings {
    platform::WindowOptions window;
    std::string screenshot;  // a PNG of frame atFrame; the game is finished once it is written
    int atFrame = 1;
    float frameTime = 1.0f / 60.0f;  // the fixed frame time of a screenshot, record or replay
    bool fixedFrameTime = false;      // frames of frameTime, not of the time they took
    std::chrono::steady_clock::time_point started;
  };

  // Nothing, and why, without a window or a renderer.
  static std::unique_ptr<WindowedGame> open(const Settings& settings, std::string& why);
  ~WindowedGame();

  // Before the input is applied.
  void installEvents(platform::FrameLoop& loop);
  // After the interface's passes.
  void installDrawing(platform::FrameLoop& loop);
  // For a scripted run in the window.
  DriverWindow driverWindow();
  // Opens the sound device as soon as the window lets sound play (in the browser, at the page's
  // first tap, click or key); the music asked for before then starts with it.
  void openSound();

  // Frames until the window is closed, the screenshot is written, or `frames` more have run (-1:
  // no limit): in real time, or at the fixed frame time (a screenshot run's as fast as they go).
  // In the browser the page's refreshes run the frames and this never returns.
  void play(platform::FrameLoop& loop, int frames);

  bool closed() const { return window_->closed(); }
  bool finished() const { return closed() || shotTaken_; }
  // 1 when the screenshot could not be written.
  int status() const { return status_; }

 private:
  WindowedGame(const Settings& settings, std::unique_ptr<platform::Window> window,
               std::unique_ptr<platform::Renderer> renderer);
  void afterFrame();
  void draw(glm::ivec2 size);
  platform::EdgeSmoothing smoothing() const;
  bool writeScreenshot(const std::string& file, std::string& why);

  Settings settings_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Renderer> renderer_;
  platform::FramePacer pacer_;
  platform::FramePace shownPace_{-1, -1.0};  // the pace last said in the log
  platform::FrameTimes frameTimes_;
  platform::FrameStatsOverlay overlay_;
  double lastShown_ = -1.0;  // seconds since start
  bool firstFrameShown_ = false;
  bool shotTaken_ = false;
  int status_ = 0;
};

}  // namespace fizzrun

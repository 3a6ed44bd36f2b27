#pragma once
// The game's window with its OpenGL ES 3.0 context, and the events it hands to the game: pointer
// and keys to input(), focus and minimising to the pause hook, closing to the quit hook. On the
// desktop an SDL2 window (window.cpp, the only place SDL is used); in the browser the page's canvas
// with WebGL2 (web_window.cpp). The game sees the results through input() and display.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/display/display.h"

namespace platform {

class FrameLoop;

struct WindowOptions {
  // In the desktop's units; a high-DPI display gives more pixels. The page sizes the browser's.
  int width = 540;
  int height = 960;
  // An emulated notch: the safe area in pixels of the window as it opens (origin lower left).
  // It scales with the window when resized.
  std::optional<ScreenRect> safeArea;
  std::string title = "fizzrun";
  // With no display to show it on, open it offscreen (for screenshots) rather than not at all.
  bool offscreenWithoutDisplay = false;
};

class Window {
 public:
  // Opens the window with its GL context current, or returns nothing and says why (no display, no
  // video device, no OpenGL ES 3.0 or WebGL2). SDL_VIDEODRIVER=offscreen draws without a display.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& why);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event on. Closing the window sends the quit hook once; after it closed()
  // is true. Pause is sent when the window loses focus or is minimised (the page is hidden), resume
  // when it is back.
  void handleEvents(FrameLoop& loop);
  bool closed() const { return closed_; }
  bool minimised() const { return minimised_; }

  glm::ivec2 pixelSize() const;  // what the GL context draws into
  void setSwapInterval(int interval);
  void swapBuffers();
  void toggleFullscreen();
  std::string videoDriver() const;

  // Calls `start` once sound may play: at once on the desktop; in the browser inside the page's
  // first click, tap or key, since browsers start no sound before one (and warn when asked).
  void whenSoundMayStart(std::function<void()> start);

 private:
  struct Handles;
  explicit Window(std::unique_ptr<Handles> handles, const WindowOptions& options);
  void refreshDisplay();
  Vec2 pointerPixels(int x, int y) const;
  void setPaused(FrameLoop& loop, bool paused);

  std::unique_ptr<Handles> handles_;
  std::optional<ScreenRect> safeAreaShare_;  // the emulated safe area as shares of the size
  int swapInterval_ = -2;                    // not set yet
  bool closed_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool paused_ = false;
  std::function<void()> soundStart_;  // the browser's, until the page's first gesture
};

}  // namespace platform

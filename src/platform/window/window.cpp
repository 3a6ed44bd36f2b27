/*
 * Runs the desktop window on SDL. open() does the steps that can fail (display, video, window,
 * context) before the constructor runs, so the other methods use both handles unchecked.
 * handleEvents then turns SDL's events into queued input, display updates, and pause and quit
 * calls on the frame loop. The focus, minimised and closed flags carry state from one event to the
 * next, and pointer positions and the safe area are both worked out from the drawable's current
 * pixel size.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/frame_loop.h"
#include "platform/window/pointer_pixels.h"

namespace platform {

// Plain pointers that free nothing themselves: open() destroys the window when the context fails,
// and ~Window releases both.
struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

namespace {

// Video and the GL library stay loaded for the rest of the process once started: Mesa's EGL
// tears down with leaks, and a second window (tests open several) starts faster.
bool startVideo(std::string& why) {
  static bool started = false;
  // The first failure is kept, so later calls give the same reason without trying SDL again.
  static std::string failure;
  if (started) return true;
  if (!failure.empty()) {
    why = failure;
    return false;
  }
  // A touch arrives as a mouse press and nothing else; a mouse never arrives as a touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = std::string("no video device (") + SDL_GetError() + ")";
  } else if (SDL_GL_LoadLibrary(nullptr) != 0) {
    failure = std::string("no OpenGL library (") + SDL_GetError() + ")";
  }
  if (!failure.empty()) {
    why = failure;
    return false;
  }
  started = true;
  return true;
}

// Smooth edges are the renderer's business (it knows whether the GL can afford them), so the
// window's own framebuffer has one sample a pixel.
void askForContext() {
  // These must be set before SDL_CreateWindow, which already picks the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& why) {
  // Left to itself SDL would fall back to an offscreen window nobody sees.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // An SDL_VIDEODRIVER that is set but empty counts as unset.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(driver && *driver)) {
    if (!options.offscreenWithoutDisplay) {
      why =
          "no display (DISPLAY and WAYLAND_DISPLAY are unset; SDL_VIDEODRIVER=offscreen draws "
          "without one)";
      return nullptr;
    }
    // Set before startVideo, because SDL chooses its driver when video starts; once video runs,
    // the hint changes nothing.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (!startVideo(why)) return nullptr;
  auto handles = std::make_unique<Handles>();
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  askForContext();
  handles->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (handles->window) handles->context = SDL_GL_CreateContext(handles->window);
  // A missing window leaves the context null as well, so this one test covers both failures. The
  // error text is read before SDL_DestroyWindow can replace it.
  if (!handles->context) {
    why = std::string("no OpenGL ES 3.0 window (") + SDL_GetError() + ")";
    if (handles->window) SDL_DestroyWindow(handles->window);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(std::move(handles), options));
}

Window::Window(std::unique_ptr<Handles> handles, const WindowOptions& options)
    : handles_(std::move(handles)) {
  // Kept as shares of the size so that refreshDisplay can scale the area to later sizes: x = 50 in
  // a window 1000 pixels wide is stored as 0.05 and becomes 100 at 2000. This has to come before
  // the first refreshDisplay, which reads it.
  if (options.safeArea) {
    const glm::ivec2 size = pixelSize();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    safeAreaShare_ = ScreenRect{options.safeArea->x / w, options.safeArea->y / h,
                                options.safeArea->width / w, options.safeArea->height / h};
  }
  refreshDisplay();
}

Window::~Window() {
  // The context is released from the thread before it is deleted, and the window it draws to goes
  // last.
  SDL_GL_MakeCurrent(handles_->window, nullptr);
  SDL_GL_DeleteContext(handles_->context);
  SDL_DestroyWindow(handles_->window);
}

glm::ivec2 Window::pixelSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  // At least one pixel each way, as the constructor divides by this size.
  return {std::max(w, 1), std::max(h, 1)};
}

// No gesture is needed here, so start runs before this returns and is not stored; it must not be
// empty, or the call throws.
void Window::whenSoundMayStart(std::function<void()> start) { start(); }

std::string Window::videoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  // SDL gives null when video is not running, and a std::string cannot be built from null.
  return name ? name : "";
}

void Window::refreshDisplay() {
  const glm::ivec2 size = pixelSize();
  DisplayInfo info = plainDisplay(size.x, size.y);
  if (safeAreaShare_) {
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    info.safeArea = {safeAreaShare_->x * w, safeAreaShare_->y * h, safeAreaShare_->width * w,
                     safeAreaShare_->height * h};
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(handles_->window);
  // SDL reports a rate of 0 when it is unknown; plainDisplay's own rate then stands.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    info.refreshRate = static_cast<float>(mode.refresh_rate);
  setDisplay(info);
}

// SDL counts in window units from the top.
Vec2 Window::pointerPixels(int x, int y) const {
  // Window units and pixels differ on a high-DPI screen: in an 800 by 600 window drawn at 1600 by
  // 1200, the pointer at (10, 0) becomes (21, 1199).
  int w = 1, h = 1;
  SDL_GetWindowSize(handles_->window, &w, &h);
  return platform::pointerPixels(x, y, Vec2(w, h), pixelSize());
}

void Window::setPaused(FrameLoop& loop, bool paused) {
  // Only a change reaches the loop, so a burst of window events in the same state sends one pause
  // at most.
  if (paused == paused_) return;
  paused_ = paused;
  loop.sendPause(paused);
}

void Window::handleEvents(FrameLoop& loop) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing the last window makes SDL send both a close event and SDL_QUIT; closed_ lets the
        // loop hear of it once.
        if (!closed_) {
          closed_ = true;
          loop.sendAppQuit();
        }
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            if (!closed_) {
              closed_ = true;
              loop.sendAppQuit();
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // A move to another display can change the refresh rate even where the size stays the
            // same.
            refreshDisplay();
            break;
          default:
            break;
        }
        // Worked out after the flags are updated, from both of them: a window restored without
        // focus stays paused until focus returns. After closing, no pause follows the quit.
        if (!closed_) setPaused(loop, !focused_ || minimised_);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          input().queuePress(pointerPixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        input().queueMove(pointerPixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          // The last position goes in before the release, so a drag ends where the button came up.
          input().queueMove(pointerPixels(e.button.x, e.button.y));
          input().queueRelease();
        }
        break;
      case SDL_KEYDOWN:
        // A held key counts once, which also keeps F11 from flipping the window back and forth;
        // repeated characters still arrive as text input.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        // Named as scripts write them: "F11", "Escape", "Space", "A".
        input().queueKey(SDL_GetKeyName(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        input().queueText(e.text.text);
        break;
      default:
        // Touches come as mouse presses too (see startVideo); their finger events are not used.
        break;
    }
  }
}

void Window::setSwapInterval(int interval) {
  if (interval == swapInterval_) return;
  // Stored even if the driver refuses, so asking for the same interval every frame neither retries
  // nor logs again.
  swapInterval_ = interval;
  if (SDL_GL_SetSwapInterval(interval) != 0)
    log::debug("window: the driver keeps its own swap interval (" + std::string(SDL_GetError()) +
               ")");
}

void Window::swapBuffers() { SDL_GL_SwapWindow(handles_->window); }

void Window::toggleFullscreen() {
  // The desktop fullscreen flag contains the plain fullscreen bit, so either kind of fullscreen
  // counts as full.
  const bool full = (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(handles_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Updates the display at once rather than waiting for SDL's size event to be polled.
  refreshDisplay();
}

}  // namespace platform

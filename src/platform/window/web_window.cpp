// The window in the browser: the page's canvas with a WebGL2 context (OpenGL ES 3.0 to the
// renderer). The browser hands events to callbacks between frames; pointer, keys and text go to
// input() as they come, and handleEvents fits the canvas to the page before each frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/frame_loop.h"
#include "platform/core/utf8.h"
#include "platform/window/pointer_pixels.h"
#include "platform/window/window.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr long kNoTouch = -1;

// clang-format off
// Where the canvas is on the page and how big, in CSS pixels, and the part of it inside the safe
// area: the page's #safe-area element is padded by env(safe-area-inset-*), which notches and
// rounded corners leave free (left, top, right and bottom edges from the canvas's top left).
EM_JS(void, readPageLayout, (double* box, double* safe), {
  const canvas = document.querySelector('#canvas');
  const r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 };
  HEAPF64.set([r.left, r.top, r.width, r.height], box >> 3);
  const probe = document.getElementById('safe-area');
  const s = probe ? getComputedStyle(probe) : null;
  const inset = (side) => (s ? parseFloat(s['padding' + side]) || 0 : 0);
  HEAPF64.set([Math.max(0, inset('Left') - r.left), Math.max(0, inset('Top') - r.top),
               Math.min(r.width, innerWidth - inset('Right') - r.left),
               Math.min(r.height, innerHeight - inset('Bottom') - r.top)], safe >> 3);
});

// The page takes its loading cover away when the first frame is shown, or says why there is no
// game.
EM_JS(void, tellPage, (const char* what, const char* detail), {
  const hook = Module[UTF8ToString(what)];
  if (typeof hook === 'function') hook(UTF8ToString(detail));
});
// clang-format on

}  // namespace

struct Window::Handles {
  Window* window = nullptr;  // set once the window exists; the callbacks reach it through here
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  double left = 0.0, top = 0.0;  // the canvas on the page, CSS pixels
  double cssWidth = 1.0, cssHeight = 1.0;
  double safe[4] = {0.0, 0.0, 1.0, 1.0};  // the safe area's left, top, right, bottom edges
  bool layoutChanged = true;
  long touch = kNoTouch;  // the finger that is the pointer; the mouse is ignored while it is down
  bool mouseDown = false;
  bool firstFrameShown = false;

  Vec2 pointer(long clientX, long clientY) const {
    return window->pointerPixels(static_cast<int>(clientX - std::lround(left)),
                                 static_cast<int>(clientY - std::lround(top)));
  }
  bool fitCanvas();

  static Handles& of(void* userData) { return *static_cast<Handles*>(userData); }
  // The page's first gesture lets sound start, inside its event.
  void gestured() const;

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* userData);
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* userData);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* userData);
  static EM_BOOL onResize(int type, const EmscriptenUiEvent* e, void* userData);
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* userData);
  static EM_BOOL onFocus(int type, const EmscriptenFocusEvent* e, void* userData);
  static const char* onUnload(int type, const void* reserved, void* userData);
};

namespace {

// Keys by the names scripts use ("Return", "Space", "A"); the browser's own names otherwise.
std::string keyName(const char* key) {
  static constexpr std::pair<const char*, const char*> kRenamed[] = {
      {"Enter", "Return"},     {" ", "Space"},    {"ArrowLeft", "Left"},
      {"ArrowRight", "Right"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"}};
  for (const auto& [browser, ours] : kRenamed)
    if (std::strcmp(key, browser) == 0) return ours;
  std::string name = key;
  if (name.size() == 1)
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

glm::ivec2 canvasSize() {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

}  // namespace

// Keeps the canvas at the device's pixels for the CSS size the page gives it; true when that, or
// the safe area, may have changed.
bool Window::Handles::fitCanvas() {
  if (!layoutChanged) return false;
  layoutChanged = false;
  double box[4];
  readPageLayout(box, safe);
  left = box[0];
  top = box[1];
  cssWidth = std::max(box[2], 1.0);
  cssHeight = std::max(box[3], 1.0);
  const double ratio = emscripten_get_device_pixel_ratio();
  const glm::ivec2 wanted{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
  if (canvasSize() != wanted) emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
  return true;
}

void Window::Handles::gestured() const {
  if (window->soundStart_) std::exchange(window->soundStart_, nullptr)();
}

EM_BOOL Window::Handles::onMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
  Handles& h = of(userData);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) h.gestured();
  // A touch has the pointer; whatever the browser makes of it as a mouse is not counted again.
  if (h.touch != kNoTouch || e->button != 0) return EM_FALSE;
  const Vec2 at = h.pointer(e->clientX, e->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      h.mouseDown = true;
      input().queuePress(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      input().queueMove(at);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!h.mouseDown) return EM_FALSE;
      h.mouseDown = false;
      input().queueMove(at);
      input().queueRelease();
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

// The first finger down is the pointer until it lifts; other fingers are not seen. Handled touches
// are not turned into mouse events, nor do they scroll or zoom the page.
EM_BOOL Window::Handles::onTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
  Handles& h = of(userData);
  // A touch counts as the browser's gesture when it lifts.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) h.gestured();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at = h.pointer(t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && h.touch == kNoTouch && !h.mouseDown) {
      h.touch = t.identifier;
      input().queuePress(at);
    } else if (t.identifier != h.touch) {
      continue;
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      input().queueMove(at);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      h.touch = kNoTouch;
      input().queueMove(at);
      input().queueRelease();
    }
  }
  return EM_TRUE;
}

EM_BOOL Window::Handles::onKey(int, const EmscriptenKeyboardEvent* e, void* userData) {
  of(userData).gestured();
  if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;  // the browser's shortcuts
  const std::string_view key = e->key;
  if (key.empty()) return EM_FALSE;
  if (!e->repeat) input().queueKey(keyName(e->key));
  // One code point is typed text; longer names ("Backspace", "F5") are keys only.
  if (decodeUtf8(key, 0).length == key.size()) input().queueText(std::string(key));
  // Keys that would scroll the page or leave it are kept for the game.
  return key == " " || key == "Backspace" || key.starts_with("Arrow");
}

EM_BOOL Window::Handles::onResize(int, const EmscriptenUiEvent*, void* userData) {
  of(userData).layoutChanged = true;
  return EM_FALSE;
}

// The page going out of sight is the app going to the background, as minimising is on the
// desktop; the pause is sent at once, since no frame runs while the page is hidden.
EM_BOOL Window::Handles::onVisibility(int, const EmscriptenVisibilityChangeEvent* e,
                                      void* userData) {
  Window& w = *of(userData).window;
  w.minimised_ = e->hidden;
  if (!w.closed_ && FrameLoop::exists())
    w.setPaused(FrameLoop::current(), !w.focused_ || w.minimised_);
  return EM_FALSE;
}

EM_BOOL Window::Handles::onFocus(int type, const EmscriptenFocusEvent*, void* userData) {
  Window& w = *of(userData).window;
  w.focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
  if (!w.closed_ && FrameLoop::exists())
    w.setPaused(FrameLoop::current(), !w.focused_ || w.minimised_);
  return EM_FALSE;
}

// Leaving the page is closing the app: the quit hook saves what it saves.
const char* Window::Handles::onUnload(int, const void*, void* userData) {
  Window& w = *of(userData).window;
  if (!w.closed_ && FrameLoop::exists()) {
    w.closed_ = true;
    FrameLoop::current().sendAppQuit();
  }
  return nullptr;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& why) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // As on the desktop, smooth edges are the renderer's business.
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  auto handles = std::make_unique<Handles>();
  handles->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (handles->context <= 0 ||
      emscripten_webgl_make_context_current(handles->context) != EMSCRIPTEN_RESULT_SUCCESS) {
    why = "no WebGL2 in this browser";
    tellPage("fizzrunFailed", why.c_str());
    return nullptr;
  }
  emscripten_set_window_title(options.title.c_str());
  return std::unique_ptr<Window>(new Window(std::move(handles), options));
}

Window::Window(std::unique_ptr<Handles> handles, const WindowOptions& options)
    : handles_(std::move(handles)) {
  Handles* h = handles_.get();
  h->window = this;
  // Fitted to the page before the emulated notch is taken as shares of the size.
  h->fitCanvas();
  if (options.safeArea) {
    const glm::ivec2 size = pixelSize();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    safeAreaShare_ = ScreenRect{options.safeArea->x / w, options.safeArea->y / h,
                                options.safeArea->width / w, options.safeArea->height / h};
  }
  refreshDisplay();
  emscripten_set_mousedown_callback(kCanvas, h, EM_TRUE, Handles::onMouse);
  // Moves and releases off the canvas still belong to a drag that started on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_TRUE, Handles::onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_TRUE, Handles::onMouse);
  emscripten_set_touchstart_callback(kCanvas, h, EM_TRUE, Handles::onTouch);
  emscripten_set_touchmove_callback(kCanvas, h, EM_TRUE, Handles::onTouch);
  emscripten_set_touchend_callback(kCanvas, h, EM_TRUE, Handles::onTouch);
  emscripten_set_touchcancel_callback(kCanvas, h, EM_TRUE, Handles::onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_TRUE, Handles::onKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, Handles::onResize);
  emscripten_set_visibilitychange_callback(h, EM_FALSE, Handles::onVisibility);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, Handles::onFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, Handles::onFocus);
  emscripten_set_beforeunload_callback(h, Handles::onUnload);
}

Window::~Window() {
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(handles_->context);
}

glm::ivec2 Window::pixelSize() const { return canvasSize(); }

std::string Window::videoDriver() const { return "WebGL2"; }

void Window::whenSoundMayStart(std::function<void()> start) { soundStart_ = std::move(start); }

// The page's safe area unless a notch is emulated; the browser does not tell its refresh rate.
void Window::refreshDisplay() {
  const Handles& h = *handles_;
  const glm::ivec2 size = pixelSize();
  DisplayInfo info = plainDisplay(size.x, size.y);
  const float w = static_cast<float>(size.x), ht = static_cast<float>(size.y);
  if (safeAreaShare_) {
    info.safeArea = {safeAreaShare_->x * w, safeAreaShare_->y * ht, safeAreaShare_->width * w,
                     safeAreaShare_->height * ht};
  } else {
    // From CSS pixels down from the top to pixels up from the bottom.
    const double sx = w / h.cssWidth, sy = ht / h.cssHeight;
    const double left = h.safe[0] * sx, right = h.safe[2] * sx;
    const double bottom = (h.cssHeight - h.safe[3]) * sy, top = (h.cssHeight - h.safe[1]) * sy;
    info.safeArea = {static_cast<float>(left), static_cast<float>(bottom),
                     static_cast<float>(std::max(right - left, 0.0)),
                     static_cast<float>(std::max(top - bottom, 0.0))};
  }
  setDisplay(info);
}

// The page counts CSS pixels from the canvas's top left.
Vec2 Window::pointerPixels(int x, int y) const {
  const Handles& h = *handles_;
  return platform::pointerPixels(x, y, Vec2(h.cssWidth, h.cssHeight), pixelSize());
}

void Window::setPaused(FrameLoop& loop, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  loop.sendPause(paused);
}

void Window::handleEvents(FrameLoop& loop) {
  if (closed_) return;
  if (handles_->fitCanvas()) refreshDisplay();
  setPaused(loop, !focused_ || minimised_);
}

// The browser shows frames on its own refreshes: the interval is how many refreshes a frame
// lasts. Before the main loop runs there is nothing to set.
void Window::setSwapInterval(int interval) {
  interval = std::max(interval, 1);
  if (interval == swapInterval_) return;
  if (emscripten_set_main_loop_timing(EM_TIMING_RAF, interval) == 0) swapInterval_ = interval;
}

// The browser shows what was drawn when the frame's callback returns.
void Window::swapBuffers() {
  if (handles_->firstFrameShown) return;
  handles_->firstFrameShown = true;
  tellPage("fizzrunFirstFrame", "");
}

void Window::toggleFullscreen() {
  EmscriptenFullscreenChangeEvent state;
  if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen)
    emscripten_exit_fullscreen();
  else
    emscripten_request_fullscreen(kCanvas, EM_TRUE);
  handles_->layoutChanged = true;
}

}  // namespace platform

// The desktop window's events, pushed into an offscreen window as SDL would deliver them: the
// pointer (origin lower left) and keys reach input(); focus, minimising and closing reach the
// components through the pause and quit hooks; the display reports the window's screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/window/pointer_pixels.h"
#include "platform/window/window.h"
#include "render_support.h"
#include "sdl_mouse.h"

namespace {

using platform::Vec2;

struct Notices : platform::Component {
  std::vector<std::string> log;
  void onPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
  void onAppQuit() override { log.push_back("quit"); }
};

class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FIZZRUN_NEED_GL();  // the shared window first: it sets the video driver up
    platform::WindowOptions options;
    options.width = 64;
    options.height = 48;
    options.safeArea = platform::ScreenRect{0, 4, 64, 40};
    std::string why;
    window = platform::Window::open(options, why);
    ASSERT_TRUE(window) << why;
    notices = &loop.scene().createObject("Listener").addComponent<Notices>();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }
  static void mouse(Uint32 type, int x, int y) { fizzrun_test::pushMouse(type, x, y); }
  // What the next frame sees.
  void deliver() {
    window->handleEvents(loop);
    platform::input().beginFrame();
  }

  platform::FrameLoop loop;
  std::unique_ptr<platform::Window> window;
  Notices* notices = nullptr;
};

TEST_F(WindowEventsTest, TheDisplayIsTheWindowsScreen) {
  EXPECT_EQ(platform::screenSize(), glm::ivec2(64, 48));
  EXPECT_EQ(platform::input().screenWidth(), 64);
  EXPECT_EQ(platform::safeArea(), (platform::ScreenRect{0, 4, 64, 40})) << "the emulated notch";
  EXPECT_GT(platform::refreshRate(), 0.0f);
}

TEST_F(WindowEventsTest, MousePressesMovesAndReleasesArriveOnceWithYFlipped) {
  mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  deliver();
  const platform::Input& in = platform::input();
  EXPECT_TRUE(in.pointerPressedThisFrame());
  EXPECT_EQ(in.pointerPosition(), Vec2(10.5f, 27.5f)) << "pixel centres, from the bottom";

  mouse(SDL_MOUSEMOTION, 30, 0);
  deliver();
  EXPECT_FALSE(in.pointerPressedThisFrame());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(30.5f, 47.5f)) << "the top row";

  // A touch arrives as the mouse press SDL makes of it; its finger event is not a second press.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  push(finger);
  mouse(SDL_MOUSEBUTTONUP, 30, 0);
  deliver();
  EXPECT_TRUE(in.pointerReleasedThisFrame());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(30.5f, 47.5f));
}

TEST_F(WindowEventsTest, KeysArriveByNameAndTypedTextAsText) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  push(key);
  key.key.repeat = 1;  // held down: not another press
  push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "\xc3\xa9");
  push(text);
  deliver();
  EXPECT_TRUE(platform::input().keyPressedThisFrame("Space"));
  EXPECT_EQ(platform::input().keysThisFrame().size(), 1u);
  EXPECT_EQ(platform::input().textThisFrame(), "\xc3\xa9");
}

TEST_F(WindowEventsTest, FocusAndMinimisingPauseAndResumeOnce) {
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // still paused: no second notice
  deliver();
  windowEvent(SDL_WINDOWEVENT_RESTORED);  // back, but not focused yet
  deliver();
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  deliver();
  EXPECT_EQ(notices->log, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FALSE(window->closed());
}

TEST_F(WindowEventsTest, ClosingSendsQuitOnce) {
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  deliver();
  EXPECT_TRUE(window->closed());
  EXPECT_EQ(notices->log, (std::vector<std::string>{"quit"}));
}

// The one conversion both windows use: the desktop's window units and the page's CSS pixels.
TEST(PointerPixels, APointerLandsOnThePixelUnderItCountedFromTheLowerLeft) {
  struct Case {
    const char* what;
    int x, y;
    platform::Vec2 units;
    glm::ivec2 pixels;
    platform::Vec2 expected;
  };
  for (const Case& c : {
           Case{"the top left pixel", 0, 0, {540, 960}, {540, 960}, {0.5f, 959.5f}},
           Case{"the bottom right pixel", 539, 959, {540, 960}, {540, 960}, {539.5f, 0.5f}},
           Case{"two pixels a unit", 10, 20, {100, 200}, {200, 400}, {21, 359}},
           Case{"a page of fractional size", 0, 0, {270.5f, 480}, {541, 960}, {1, 959}},
           Case{"a surface not laid out yet", 0, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}},
       }) {
    SCOPED_TRACE(c.what);
    const platform::Vec2 at = platform::pointerPixels(c.x, c.y, c.units, c.pixels);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
  }
}

}  // namespace

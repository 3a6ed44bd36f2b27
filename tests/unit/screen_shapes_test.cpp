// The game scene on every screen shape the game meets, with and without notches: laid out
// headless, on every screen a player meets (the menu, the run, game over, level clear), no two of
// the named elements overlap, none leaves the safe area, and every label fits its rect; every
// screen's backdrop covers the whole screen, notches included, while its buttons keep to the safe
// area; in the run, the view shows the whole ball and the track ahead as far as a 9:16 phone does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/panel_registry.h"
#include "game/game_components.h"
#include "level/pickup_behavior.h"
#include "loop_support.h"
#include "platform/content/content_loader.h"
#include "platform/core/enum_names.h"
#include "platform/core/log.h"
#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "run/true_horizontal_fov.h"

using namespace platform;
using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::UIPanel;

namespace {

struct ScreenShape {
  const char* what;
  int width, height;
  ScreenRect safe;  // width 0: all of it
};

const ScreenShape kShapes[] = {
    {"phone 9:16", 540, 960, {}},
    {"phone 9:16 at full size", 1080, 1920, {}},
    {"phone 9:16 with a notch", 1080, 1920, {0, 0, 1080, 1840}},
    {"phone 9:19.5 with a notch and a home bar", 1080, 2340, {0, 80, 1080, 2180}},
    {"phone 9:20", 1080, 2400, {0, 0, 1080, 2300}},
    {"phone 9:20, small", 432, 960, {}},
    {"phone 9:21", 1080, 2520, {0, 100, 1080, 2300}},
    {"the browser's phone", 720, 1280, {}},
    {"tablet 3:4", 1536, 2048, {}},
    {"tablet 3:4, small", 768, 1024, {}},
    {"landscape 16:9", 1920, 1080, {}},
    {"landscape 16:9, small", 960, 540, {}},
    {"landscape phone, notch on the left", 2340, 1080, {100, 60, 2140, 1020}},
};

// An element and, for the progress bar, its marker at both ends of its travel.
struct Named {
  std::string name;
  Rect pixels;
};

class ScreenShapes : public ::testing::TestWithParam<ScreenShape> {
 protected:
  static void SetUpTestSuite() {
    log::setEcho(false);  // every load says what it spawned
    registerPlatformComponents();
    fizzrun::registerGameComponents();
    content = new ContentLoader(
        (std::filesystem::path(FIZZRUN_TEST_FIXTURES) / "../../content").lexically_normal());
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
    log::setEcho(true);
  }

  void SetUp() override {
    const ScreenShape& shape = GetParam();
    DisplayInfo info = plainDisplay(shape.width, shape.height);
    if (shape.safe.width > 0) info.safeArea = shape.safe;
    setDisplay(info);
    input().queueRelease();
    input().queueMove({-100.0f, -100.0f});
    input().beginFrame();
    installKeyValueStore(makeMemoryStore());
    // The frame as the headless driver runs it: the road is cut in the first fixed steps, behind
    // the loading cover.
    loop = std::make_unique<FrameLoop>();
    physics().install(*loop);
    loop->addBeforeFrame([] { input().beginFrame(); });
    ui().install(*loop);
    content->attach(loop->scene());
    loop->scene().load();
    fizzrun_test::runFrames(*loop, 3);
    ASSERT_FALSE(object("Loading Cover").activeSelf()) << "the road is cut";
    // Then the dispenser tips the player out and shows the start button.
    const fizzrun::Data data;
    for (int i = 0; i < 600 && data.GameStateData().currentState !=
                                   fizzrun::GameDataTypes::GameState::MainMenu;
         ++i)
      fizzrun_test::runFrames(*loop, 1);
  }
  // Each shape starts as a fresh start of the app: the shared blocks as they first are.
  void TearDown() override {
    loop.reset();
    setDisplay(plainDisplay(1080, 1920));
    fizzrun::Data data;
    data.LevelData() = fizzrun::LevelData{};
    data.CoinData() = fizzrun::CoinData{};
    data.PlayerData() = fizzrun::PlayerData{};
    data.GameStateData().currentState = GameState::None;
  }

  Object& object(const std::string& name) const {
    Object* o = loop->scene().find(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  Rect screenRect(const std::string& name) const {
    return object(name).getComponent<RectNode>()->screenRect();
  }

  // The named element's rect, the progress bar's with its marker at either end.
  Named named(const std::string& name) const {
    Rect r = screenRect(name);
    if (name == "Progress") {
      RectNode& pip = *object("Progress Pip").getComponent<RectNode>();
      const Vec2 start = pip.anchoredPosition();
      for (const float x : {start.x, -start.x}) {
        pip.setAnchoredPosition({x, start.y});
        ui().layout();
        r = {glm::min(r.min, pip.screenRect().min), glm::max(r.max, pip.screenRect().max)};
      }
      pip.setAnchoredPosition(start);
      ui().layout();
    }
    return {name, r};
  }

  void expectClearOfEachOther(const std::vector<std::string>& names, const std::string& screen) {
    const ScreenRect s = safeArea();
    const Rect safe{{s.x, s.y}, {s.x + s.width, s.y + s.height}};
    std::vector<Named> elements;
    for (const std::string& name : names) elements.push_back(named(name));
    for (const Named& e : elements) {
      EXPECT_GT(e.pixels.width(), 0.0f) << e.name << " on " << screen;
      EXPECT_TRUE(e.pixels.min.x >= safe.min.x - 0.5f && e.pixels.min.y >= safe.min.y - 0.5f &&
                  e.pixels.max.x <= safe.max.x + 0.5f && e.pixels.max.y <= safe.max.y + 0.5f)
          << e.name << " leaves the safe area on " << screen;
    }
    for (std::size_t i = 0; i < elements.size(); ++i)
      for (std::size_t j = i + 1; j < elements.size(); ++j) {
        const Rect& a = elements[i].pixels;
        const Rect& b = elements[j].pixels;
        const bool overlap =
            a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        EXPECT_FALSE(overlap) << elements[i].name << " overlaps " << elements[j].name << " on "
                              << screen;
      }
  }

  // Every shown label of the screen canvas fits its rect: a longer one would spill over its
  // neighbours. (The scene's world labels shrink with distance, where whole glyph pixels round.)
  void expectLabelsFit(const std::string& screen) {
    Object& canvas = object("Screen Canvas");
    loop->scene().forEachObject([&](Object& o) {
      const Text* text = o.getComponent<Text>();
      if (!text || !text->isPlaced() || !o.node().isChildOf(canvas.node())) return;
      const TextLayout& laid = text->layout();
      const Vec2 box = text->placement().pixels.size() / text->placement().scale;
      for (const TextLine& line : laid.lines)
        EXPECT_LE(line.width, box.x + 0.5f) << o.name() << " is wider than its rect on " << screen;
      EXPECT_LE(static_cast<float>(laid.lines.size()) * laid.lineHeight, box.y + 0.5f)
          << o.name() << " is taller than its rect on " << screen;
    });
  }

  // Start, tapped where it shows, begins the run and takes the menu away.
  void tapStart(const std::string& screen) {
    const Vec2 start = screenRect("Start").centre();
    ASSERT_EQ(ui().controlAt(start), object("Start").getComponent<Button>()) << screen;
    input().queuePress(start);
    loop->runFrame(fizzrun_test::kFrame);
    input().queueRelease();
    fizzrun_test::runFrames(*loop, 2);
    ASSERT_EQ(fizzrun::Data().GameStateData().currentState, GameState::Gameplay) << screen;
    EXPECT_FALSE(object("Main Menu").activeSelf()) << screen;
  }

  // What the game camera shows of the run from where it is now, on the screen as it is now.
  struct TrackShown {
    float reach = 0.0f;  // along the track's middle, from the player, up to the last gate
    int gates = 0;       // gates ahead of the player whose middle is on screen
  };
  TrackShown trackShown() const {
    const Camera& camera = *Camera::main();
    const Vec2 screen = glm::vec2(screenSize());
    auto onScreen = [&](const Vec3& world) {
      const Vec3 p = camera.worldToScreenPoint(world);
      return p.z > camera.nearClip && p.z < camera.farClip && p.x >= 0.0f && p.x <= screen.x &&
             p.y >= 0.0f && p.y <= screen.y;
    };
    const Vec3 player = object("Player").node().position();
    float lastGate = player.z;
    TrackShown shown;
    loop->scene().forEachObject([&](Object& o) {
      if (!o.getComponent<fizzrun::PickupBehavior>() || !o.activeInHierarchy()) return;
      const Vec3 gate = o.node().position();
      if (gate.z <= player.z) return;
      lastGate = std::max(lastGate, gate.z);
      if (onScreen(gate)) ++shown.gates;
    });
    // The road's top is where the ball rests, half a ball below its middle.
    const float road = player.y - 0.5f;
    for (float z = player.z; z <= lastGate && onScreen({0.0f, road, z}); z += 0.25f)
      shown.reach = z - player.z;
    return shown;
  }

  // The ball's outline on screen, as the rect of its middle and its top, bottom and sides.
  Rect ballOnScreen() const {
    const Camera& camera = *Camera::main();
    const Vec3 ball = object("Player").node().position();
    Rect r{Vec2(camera.worldToScreenPoint(ball)), Vec2(camera.worldToScreenPoint(ball))};
    for (const Vec3& side : {Vec3(0.5f, 0.0f, 0.0f), Vec3(-0.5f, 0.0f, 0.0f),
                             Vec3(0.0f, 0.5f, 0.0f), Vec3(0.0f, -0.5f, 0.0f)}) {
      const Vec2 p = Vec2(camera.worldToScreenPoint(ball + side));
      r = {glm::min(r.min, p), glm::max(r.max, p)};
    }
    return r;
  }

  static ContentLoader* content;
  std::unique_ptr<FrameLoop> loop;
};

ContentLoader* ScreenShapes::content = nullptr;

TEST_P(ScreenShapes, TheMenuAndTheRunKeepTheirElementsApartInsideTheSafeArea) {
  const ScreenShape& shape = GetParam();
  const std::string screen = std::string(shape.what) + " (" + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + ")";
  expectClearOfEachOther({"Level Strip", "Diamonds", "Title", "Hint", "Start", "Store"},
                         "the menu, " + screen);
  expectLabelsFit("the menu, " + screen);

  // The store's two tabs, and back to the menu.
  const auto tap = [&](const std::string& name) {
    const Vec2 at = screenRect(name).centre();
    ASSERT_EQ(ui().controlAt(at), object(name).getComponent<Button>()) << name << " on " << screen;
    input().queuePress(at);
    loop->runFrame(fizzrun_test::kFrame);
    input().queueRelease();
    fizzrun_test::runFrames(*loop, 2);
  };
  tap("Store");
  if (HasFatalFailure()) return;
  const std::vector<std::string> storeTop{"Back", "Store Title", "Store Diamonds", "Candy Tab",
                                          "Bottle Tab"};
  for (const char* kind : {"Candy", "Bottle"}) {
    std::vector<std::string> store = storeTop;
    for (const char* part : {" Preview", " Buttons"}) store.push_back(kind + std::string(part));
    store.push_back("Unlock " + std::string(kind));
    expectClearOfEachOther(store, "the store, " + std::string(kind) + ", " + screen);
    expectLabelsFit("the store, " + std::string(kind) + ", " + screen);
    tap("Bottle Tab");
    if (HasFatalFailure()) return;
  }
  tap("Back");
  if (HasFatalFailure()) return;

  tapStart(screen);
  if (HasFatalFailure()) return;
  expectClearOfEachOther({"Progress", "Diamonds"}, "the run, " + screen);
  expectLabelsFit("the run, " + screen);

  // The two ends of a run, each with the button that leads on tappable where it shows.
  fizzrun::Data data;
  const auto endOfRun = [&](GameState state, const std::string& panel,
                            const std::vector<std::string>& elements, const std::string& onward) {
    data.PlayerData().forceMult = 0.0f;  // no fizz show to wait for
    data.GameStateData().currentState = state;
    fizzrun_test::runFrames(*loop, 3);
    ASSERT_TRUE(object(panel).activeInHierarchy()) << panel << " on " << screen;
    expectClearOfEachOther(elements, panel + ", " + screen);
    expectLabelsFit(panel + ", " + screen);
    EXPECT_EQ(ui().controlAt(screenRect(onward).centre()), object(onward).getComponent<Button>())
        << onward << " on " << screen;
  };
  endOfRun(GameState::GameOver, "Game Over Panel", {"Game Over Title", "Game Over Hint", "Retry"},
           "Retry");
  endOfRun(GameState::LevelClear, "Level Clear Panel",
           {"Level Clear Level", "Level Clear Title", "Balls Kept", "Multiplier Reached", "Next"},
           "Next");
}

// A screen laid over the scene dims or hides all of it: its backdrop (a Panel, or anything else
// drawn over the whole safe area) reaches under the notches, or a band of the scene shows above
// and below it, while the buttons it holds stay clear of them.
TEST_P(ScreenShapes, EveryScreensBackdropCoversTheWholeScreenAndItsButtonsTheSafeArea) {
  const ScreenShape& shape = GetParam();
  const std::string screen = std::string(shape.what) + " (" + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + ")";
  const Vec2 size = glm::vec2(screenSize());
  const ScreenRect s = safeArea();
  const Rect safe{{s.x, s.y}, {s.x + s.width, s.y + s.height}};
  const Rect whole{{0.0f, 0.0f}, size};
  const auto inside = [](const Rect& a, const Rect& b) {
    return a.min.x >= b.min.x - 0.5f && a.min.y >= b.min.y - 0.5f && a.max.x <= b.max.x + 0.5f &&
           a.max.y <= b.max.y + 0.5f;
  };
  const struct {
    UIPanel panel;
    bool hasBackdrop;
  } screens[] = {
      {UIPanel::MainMenu, false},         {UIPanel::GameplayPanel, false},
      {UIPanel::SkinsPanel, false},       {UIPanel::SkinsBGPanel, true},
      {UIPanel::GameOverPanel, true},     {UIPanel::LevelClear, true},
      {UIPanel::ingamepanel, false},      {UIPanel::GiftsPanel, true},
      {UIPanel::SkinProgressPanel, true},
  };
  for (const auto& c : screens) {
    const std::string what = std::string(enumName(c.panel)) + " on " + screen;
    fizzrun::PanelRegistry::HideAll();
    fizzrun::PanelRegistry::Show(c.panel);
    fizzrun_test::runFrames(*loop, 1);
    const Object* root = fizzrun::PanelRegistry::Get(c.panel);
    ASSERT_NE(root, nullptr) << what;
    int backdrops = 0;
    loop->scene().forEachObject([&](Object& o) {
      if (!o.activeInHierarchy() || (&o != root && !o.node().isChildOf(root->node()))) return;
      const RectNode* rect = o.getComponent<RectNode>();
      if (!rect) return;
      const Rect& r = rect->screenRect();
      if (o.getComponent<Panel>() || (o.getComponent<Image>() && inside(safe, r))) {
        ++backdrops;
        EXPECT_TRUE(inside(whole, r) && inside(r, whole))
            << o.name() << " covers (" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", "
            << r.max.y << "), not the whole screen, " << what;
      }
      if (o.getComponent<Button>()) {
        EXPECT_TRUE(inside(r, safe)) << o.name() << " leaves the safe area, " << what;
      }
    });
    EXPECT_EQ(backdrops > 0, c.hasBackdrop) << what;
  }
}

TEST_P(ScreenShapes, TheRunShowsTheWholeBallAndTheTrackAheadAsFarAsAPhone) {
  const ScreenShape& shape = GetParam();
  const std::string screen = std::string(shape.what) + " (" + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + ")";
  tapStart(screen);
  if (HasFatalFailure()) return;
  fizzrun_test::runFrames(*loop, 30);  // on the way, the camera following
  const TrackShown shown = trackShown();
  const ScreenRect s = safeArea();
  const Rect ball = ballOnScreen();
  EXPECT_TRUE(ball.min.x >= s.x && ball.min.y >= s.y && ball.max.x <= s.x + s.width &&
              ball.max.y <= s.y + s.height)
      << "the ball is cut off on " << screen;

  // The same moment on a 9:16 phone, the shape the levels are made for.
  const DisplayInfo phone = plainDisplay(540, 960);
  setDisplay(phone);
  object("Main Camera").getComponent<fizzrun::TrueHorizontalFOV>()->ExpandHorizontalFOVVertically();
  const TrackShown onPhone = trackShown();
  ASSERT_GE(onPhone.gates, 3) << "a phone sees the gates ahead";
  EXPECT_GE(shown.reach, onPhone.reach) << screen << " shows less of the track than a phone";
  EXPECT_GE(shown.gates, onPhone.gates) << screen << " shows fewer gates than a phone";
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           std::string name = std::to_string(info.param.width) + "x" +
                                              std::to_string(info.param.height);
                           if (info.param.safe.width > 0) name += "Notched";
                           return name;
                         });

}  // namespace

// A layout pass keeps what did not change: a still canvas keeps its elements' frames, its world
// labels' placing and its hit areas. Whatever changes afterwards, however it is written, is laid
// out again exactly as a tree made with the change from the start.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::CallCounter;
using fizzrun_test::UiTest;

namespace {

// Bit for bit: a kept frame is the frame a fresh pass would work out, not one near it.
void expectSameBits(const Rect& kept, const Rect& fresh, const std::string& what) {
  EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof(Rect)), 0)
      << what << ": [" << kept.min.x << ", " << kept.min.y << ", " << kept.max.x << ", "
      << kept.max.y << "] against [" << fresh.min.x << ", " << fresh.min.y << ", " << fresh.max.x
      << ", " << fresh.max.y << "]";
}

// Outer > Middle > Leaf, each with a RectNode; the leaf is a panel.
struct Nest {
  Object* canvas;
  Object* outer;
  Object* middle;
  Object* leaf;
  Panel* panel;
};

struct StillLayout : UiTest {
  Nest nest(const std::string& name) {
    Nest n;
    n.canvas = &screenCanvas(name);
    n.outer = &element(*n.canvas, "Outer", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
    n.middle = &element(*n.outer, "Middle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {400, 300}});
    n.panel = &element<Panel>(*n.middle, "Leaf", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 50}});
    n.leaf = &n.panel->object();
    return n;
  }
};

TEST_F(StillLayout, AChangeAfterStillFramesIsLaidOutAsAFreshTreeLaysItOut) {
  struct Case {
    const char* what;
    std::function<void(const Nest&)> change;
  };
  const auto rectOf = [](Object* o) -> RectNode& { return *o->getComponent<RectNode>(); };
  const Case cases[] = {
      {"the leaf's size", [&](const Nest& n) { rectOf(n.leaf).sizeDelta = {-30, 70}; }},
      {"the leaf's anchors", [&](const Nest& n) { rectOf(n.leaf).anchorMax.y = 0.25f; }},
      {"the middle's position",
       [&](const Nest& n) { rectOf(n.middle).anchoredPosition = {-40, 60}; }},
      {"the middle's pivot", [&](const Nest& n) { rectOf(n.middle).pivot = {1, 1}; }},
      {"the outer's node scale",
       [](const Nest& n) { n.outer->node().setLocalScale({1.5f, 0.5f, 1}); }},
      {"the middle's node scale, a pop",
       [](const Nest& n) { n.middle->node().setLocalScale({1.25f, 1.25f, 1}); }},
      {"the leaf covering the canvas",
       [&](const Nest& n) { rectOf(n.leaf).coversCanvas = true; }},
      {"a negative zero", [&](const Nest& n) { rectOf(n.middle).anchoredPosition.x = -0.0f; }},
  };
  for (const Case& c : cases) {
    const Nest kept = nest(std::string("Kept ") + c.what);
    for (int i = 0; i < 3; ++i) frame();
    c.change(kept);
    const Nest fresh = nest(std::string("Fresh ") + c.what);
    c.change(fresh);
    frame();
    for (const auto& [k, f] : {std::pair{kept.outer, fresh.outer}, std::pair{kept.middle, fresh.middle},
                               std::pair{kept.leaf, fresh.leaf}}) {
      const std::string what = std::string(c.what) + ", " + k->name();
      expectSameBits(rectOf(k).screenRect(), rectOf(f).screenRect(), what);
      expectSameBits(rectOf(k).canvasRect(), rectOf(f).canvasRect(), what);
    }
    expectSameBits(kept.panel->placement().pixels, fresh.panel->placement().pixels, c.what);
    EXPECT_TRUE(kept.panel->isPlaced()) << c.what;
    kept.canvas->setActive(false);
    fresh.canvas->setActive(false);
  }
}

TEST_F(StillLayout, AWidgetOfAStillCanvasStaysPlacedFrameAfterFrame) {
  const Nest n = nest("Still");
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_TRUE(n.panel->isPlaced()) << "frame " << i;
  }
  n.middle->setActive(false);
  frame();
  EXPECT_FALSE(n.panel->isPlaced());
  n.middle->setActive(true);
  frame();
  EXPECT_TRUE(n.panel->isPlaced());
}

// The hit areas of a canvas that did not change are last pass's: its buttons still take taps,
// and once a button moves the tap follows it.
TEST_F(StillLayout, AButtonOfAStillCanvasTakesTapsWhereItIs) {
  Object& canvas = screenCanvas();
  auto& button = element<Button>(canvas, "Button", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  CallCounter clicks;
  button.onClick.push_back(clicks.bindingOn(button));
  for (int i = 0; i < 5; ++i) frame();
  tap({150, 150});
  EXPECT_EQ(clicks.calls, 1);
  tap({150, 150});
  EXPECT_EQ(clicks.calls, 2) << "after a still frame too";

  button.object().getComponent<RectNode>()->anchoredPosition = {500, 100};
  frame();
  tap({150, 150});
  EXPECT_EQ(clicks.calls, 2) << "it left";
  tap({550, 150});
  EXPECT_EQ(clicks.calls, 3) << "the tap follows it";
}

// Canvases draw and take presses by sort order; changing it on still canvases reorders both.
TEST_F(StillLayout, ASortOrderChangedOnStillCanvasesReordersTheirTaps) {
  Object& first = screenCanvas("First");
  Object& second = screenCanvas("Second");
  auto& under = element<Button>(first, "Under", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  auto& over = element<Button>(second, "Over", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(ui().controlAt({150, 150}), &over);
  first.getComponent<Canvas>()->sortOrder = 1;
  frame();
  EXPECT_EQ(ui().controlAt({150, 150}), &under);
}

// A world label keeps its placing while its camera and its object stay, and follows any change
// of either: the camera's pose, its field of view, the screen, the label's own pose.
TEST_F(StillLayout, AStillWorldLabelFollowsEveryChangeOfWhatShowsIt) {
  Object& eye = scene().createObject("Main Camera");
  eye.setTag("MainCamera");
  auto& camera = eye.addComponent<Camera>();
  Object& label = scene().createObject("Label");
  auto& canvas = label.addComponent<Canvas>();
  canvas.mode = CanvasMode::World;
  canvas.worldSize = {200, 100};
  label.node().setLocalScale(Vec3(0.01f));
  label.node().setPosition({1.0f, 2.0f, 10.0f});
  auto& panel = element<Panel>(label, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  const auto expectWhereTheCameraShowsIt = [&](const std::string& what) {
    const Vec3 centre = camera.worldToScreenPoint(label.node().position());
    const float height = canvas.worldSize.y * label.node().worldScale().y;
    const Vec3 top = camera.worldToScreenPoint(label.node().position() + Vec3(0, height, 0));
    ASSERT_TRUE(panel.isPlaced()) << what;
    const Rect& r = panel.placement().pixels;
    EXPECT_NEAR(r.centre().x, centre.x, 1e-2f) << what;
    EXPECT_NEAR(r.centre().y, centre.y, 1e-2f) << what;
    EXPECT_NEAR(r.height(), glm::length(Vec2(top) - Vec2(centre)), 1e-2f) << what;
  };
  for (int i = 0; i < 3; ++i) frame();
  expectWhereTheCameraShowsIt("still");

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the camera moved", [&] { eye.node().setPosition({0.5f, 0.0f, 0.0f}); }},
      {"the camera turned", [&] { eye.node().setLocalEulerAngles({0.0f, 5.0f, 0.0f}); }},
      {"a wider field of view", [&] { camera.fieldOfView = 75.0f; }},
      {"another screen", [&] { screen(1920, 1080); }},
      {"the label moved", [&] { label.node().setPosition({-1.0f, 1.0f, 12.0f}); }},
      {"the label grew", [&] { label.node().setLocalScale(Vec3(0.02f)); }},
  };
  for (const Case& c : cases) {
    const Rect before = panel.placement().pixels;
    c.change();
    frame();
    EXPECT_NE(panel.placement().pixels, before) << c.what;
    expectWhereTheCameraShowsIt(c.what);
    frame();
    expectWhereTheCameraShowsIt(std::string(c.what) + ", a frame later");
  }

  // Shown by a camera of its own instead.
  Object& side = scene().createObject("Side Camera");
  auto& other = side.addComponent<Camera>();
  side.node().setPosition({3.0f, 0.0f, 0.0f});
  canvas.camera = &other;
  frame();
  const Vec3 centre = other.worldToScreenPoint(label.node().position());
  EXPECT_NEAR(panel.placement().pixels.centre().x, centre.x, 1e-2f);
  EXPECT_NEAR(panel.placement().pixels.centre().y, centre.y, 1e-2f);
}

}  // namespace

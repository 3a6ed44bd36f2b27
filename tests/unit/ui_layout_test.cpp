// Interface layout: rect nodes inside their parents, canvas scaling, node scales, world labels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::Anchoring;
using fizzrun_test::UiTest;

namespace {

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual.min.x, expected.min.x, kTolerance) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, kTolerance) << what;
  EXPECT_NEAR(actual.max.x, expected.max.x, kTolerance) << what;
  EXPECT_NEAR(actual.max.y, expected.max.y, kTolerance) << what;
}

Rect xywh(float x, float y, float w, float h) { return Rect::fromPositionSize({x, y}, {w, h}); }

}  // namespace

TEST(UiCanvasScale, ByWidthHeightOrBetween) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},  // the reference itself
      {{540, 960}, 0.0f, 0.5f},    // half size, either way
      {{540, 960}, 1.0f, 0.5f},
      {{1080, 2400}, 0.0f, 1.0f},              // a taller phone, by width
      {{1080, 2400}, 1.0f, 1.25f},             // by height
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},  // halfway, in log space
      {{1440, 1920}, 0.0f, 4.0f / 3.0f},       // a tablet
      {{1440, 1920}, 1.0f, 1.0f},
      {{1440, 1920}, 2.0f, 1.0f},  // match is held to 0..1
  };
  for (const Case& c : cases)
    EXPECT_NEAR(canvasScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Fitting keeps the whole 1080x1920 reference on screen: narrower screens scale by width, wider
// ones by height.
TEST(UiCanvasScale, FitKeepsTheWholeReferenceOnScreen) {
  struct Case {
    Vec2 screen;
    float scale;
  } cases[] = {
      {{1080, 1920}, 1.0f},               // the reference itself
      {{540, 960}, 0.5f},                 // the same shape, half size
      {{1080, 2520}, 1.0f},               // a 9:21 phone: by width, more units of height
      {{1536, 2048}, 2048.0f / 1920.0f},  // a 3:4 tablet: by height, more units of width
      {{1920, 1080}, 0.5625f},            // landscape: by height
      {{0, 1080}, 1.0f},                  // a screen with no size keeps units as pixels
  };
  for (const Case& c : cases)
    EXPECT_NEAR(canvasFitScaleFor(c.screen, {1080, 1920}), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y;
}

// Anchors, pivot, anchored position and size delta at two screens of different shapes; by width,
// the canvas is 1080 wide on both and as tall as the shape makes it.
TEST_F(UiTest, RectNodesLayOutInsideTheirParents) {
  Object& canvas = screenCanvas();
  struct Case {
    const char* what;
    Anchoring anchoring;
    Rect (*expected)(float w, float h);
  } cases[] = {
      {"fixed size at the centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
       [](float w, float h) { return xywh(w / 2 - 100, h / 2 - 50, 200, 100); }},
      {"bottom centre, pivot at its bottom",
       {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 260}, {600, 190}},
       [](float w, float) { return xywh(w / 2 - 300, 260, 600, 190); }},
      {"top right corner, inset",
       {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {110, 110}},
       [](float w, float h) { return xywh(w - 150, h - 150, 110, 110); }},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
       [](float w, float h) { return xywh(50, 100, w - 100, h - 200); }},
      {"a stripe along the top",
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, -240}, {-100, 220}},
       [](float w, float h) { return xywh(50, h - 460, w - 100, 220); }},
      {"stretched across the middle half, pivot at its corner",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {10, 20}, {0, 50}},
       [](float w, float h) { return xywh(w / 4 + 10, h / 2 + 20, w / 2, 50); }},
      {"pivot off centre moves a fixed element",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {100, 100}},
       [](float w, float h) { return xywh(w / 2 - 25, h / 2 - 75, 100, 100); }},
  };
  std::vector<RectNode*> nodes;
  for (const Case& c : cases)
    nodes.push_back(element(canvas, c.what, c.anchoring).getComponent<RectNode>());

  for (const Vec2 screenSize : {Vec2(1080, 1920), Vec2(1200, 1600)}) {
    screen(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
    frame();
    const float scale = screenSize.x / 1080.0f;
    const float w = 1080.0f, h = screenSize.y / scale;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const std::string what = std::string(cases[i].what) + " on " +
                               std::to_string(int(screenSize.x)) + "x" +
                               std::to_string(int(screenSize.y));
      const Rect expected = cases[i].expected(w, h);
      expectRect(nodes[i]->canvasRect(), expected, what + " (canvas units)");
      expectRect(nodes[i]->screenRect(), {expected.min * scale, expected.max * scale},
                 what + " (pixels)");
    }
  }
}

TEST_F(UiTest, ChildrenLayOutInTheirParentsRectAndPlainObjectsFillIt) {
  Object& canvas = screenCanvas();
  Object& button =
      element(canvas, "Button", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 260}, {600, 190}});
  Object& corner = element(button, "Corner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
  Object& plain = scene().createObject("Label", &button.node());
  auto& fill = plain.addComponent<Panel>();
  frame();
  expectRect(corner.getComponent<RectNode>()->screenRect(), xywh(250, 270, 50, 50), "corner");
  expectRect(fill.placement().pixels, xywh(240, 260, 600, 190), "an object without a RectNode");
}

TEST_F(UiTest, NodeScalesGrowAnElementAndItsChildrenAboutThePivot) {
  Object& canvas = screenCanvas();
  Object& box = element(canvas, "Box", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  Object& child = element(box, "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}});
  box.node().setLocalScale({2.0f, 0.5f, 1.0f});
  frame();
  // The pivot, the box's lower-left corner, stays put.
  expectRect(box.getComponent<RectNode>()->screenRect(), xywh(100, 100, 400, 50), "box");
  expectRect(child.getComponent<RectNode>()->screenRect(), xywh(460, 140, 40, 10), "child");
  EXPECT_EQ(child.getComponent<RectNode>()->canvasRect(),
            child.getComponent<RectNode>()->screenRect())
      << "at the reference size canvas units are pixels";
}

// A backdrop that covers the canvas reaches past its parent, a safe area inset from the notches
// and popping in at a quarter of its size, while its sibling keeps to the parent; a press on the
// backdrop outside the parent is still taken by it.
TEST_F(UiTest, ABackdropThatCoversTheCanvasLeavesItsParentsRectAndScale) {
  screen(1080, 2340);
  Object& canvas = screenCanvas();
  auto& under = element<Button>(canvas, "Under", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}});
  Object& safe = element(canvas, "Safe", {{0, 0}, {0, 0}, {0, 0}, {0, 80}, {1080, 2180}});
  Object& screenPanel = element(safe, "Screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  screenPanel.node().setLocalScale({0.25f, 0.25f, 1.0f});
  auto& backdrop =
      element<Panel>(screenPanel, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  backdrop.blocksPresses = true;
  backdrop.object().getComponent<RectNode>()->setCoversCanvas(true);
  Object& button = element(screenPanel, "Button", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
  frame();
  expectRect(backdrop.object().getComponent<RectNode>()->screenRect(), xywh(0, 0, 1080, 2340),
             "the backdrop, under the notches too");
  expectRect(button.getComponent<RectNode>()->screenRect(), xywh(405, 1417.5f, 270, 25),
             "its sibling, inside the parent and scaled with it");
  EXPECT_EQ(ui().controlAt({540, 40}), nullptr) << "the backdrop shields the home bar's strip";
  backdrop.object().getComponent<RectNode>()->setCoversCanvas(false);
  frame();
  EXPECT_EQ(ui().controlAt({540, 40}), &under) << "inside the safe area it left the strip open";
}

TEST_F(UiTest, InactiveElementsAndCanvasesAreNotPlaced) {
  Object& canvas = screenCanvas();
  auto& shown = element<Panel>(canvas, "Shown", {});
  Object& hiddenParent = element(canvas, "Hidden", {});
  auto& underHidden = element<Panel>(hiddenParent, "Under", {});
  hiddenParent.setActive(false);
  Object& other = screenCanvas("Other");
  auto& onOther = element<Panel>(other, "On other", {});
  other.setActive(false);
  frame();
  EXPECT_TRUE(shown.isPlaced());
  EXPECT_FALSE(underHidden.isPlaced());
  EXPECT_FALSE(onOther.isPlaced());
  other.setActive(true);
  frame();
  EXPECT_TRUE(onOther.isPlaced());
}

// A world canvas is a label facing the screen at its object's position, as large as the camera
// sees a world-up segment of its height there: half as large twice as far away.
TEST_F(UiTest, WorldCanvasesFollowTheCamera) {
  Object& eye = scene().createObject("Main Camera");
  eye.setTag("MainCamera");
  const Camera& camera = eye.addComponent<Camera>();
  Object& label = scene().createObject("Label");
  auto& canvas = label.addComponent<Canvas>();
  canvas.mode = CanvasMode::World;
  canvas.worldSize = {200, 100};
  label.node().setLocalScale(Vec3(0.01f));  // 2 x 1 world units
  auto& panel = element<Panel>(label, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

  for (const float distance : {10.0f, 20.0f}) {
    label.node().setPosition({1.0f, 2.0f, distance});
    frame();
    const Vec3 centre = camera.worldToScreenPoint(label.node().position());
    const Vec3 top = camera.worldToScreenPoint(label.node().position() + Vec3(0, 1, 0));
    const float height = glm::length(Vec2(top) - Vec2(centre));
    ASSERT_TRUE(panel.isPlaced()) << distance;
    const Rect& r = panel.placement().pixels;
    EXPECT_NEAR(r.centre().x, centre.x, 1e-2f) << distance;
    EXPECT_NEAR(r.centre().y, centre.y, 1e-2f) << distance;
    EXPECT_NEAR(r.height(), height, 1e-2f) << distance;
    EXPECT_NEAR(r.width(), 2.0f * height, 1e-2f) << distance;
  }
  const float near = [&] {
    label.node().setPosition({0, 0, 10});
    frame();
    return panel.placement().pixels.height();
  }();
  label.node().setPosition({0, 0, 20});
  frame();
  EXPECT_NEAR(panel.placement().pixels.height(), near / 2.0f, 1e-2f);

  label.node().setPosition({0, 0, -5});  // behind the camera
  frame();
  EXPECT_FALSE(panel.isPlaced());
}

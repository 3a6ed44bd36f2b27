// A layout pass keeps what did not change: a still canvas keeps its elements' frames, its world
// labels' placing and its hit areas. Whatever changes afterwards, however it is written, is laid
// out again exactly as a tree made with the change from the start.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/content/assets.h"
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

// Where a pass laid an element out, taken before anything else is made: a new object rebuilds
// every tree, and a kept frame must be compared as the still pass left it.
struct LaidOut {
  std::string name;
  Rect local, canvas, screen, pixels;
  bool placed = false;
};
LaidOut laidOut(const Object& o) {
  const RectNode& rect = *o.getComponent<RectNode>();
  const Panel* panel = o.getComponent<Panel>();
  return {o.name(), rect.rect(), rect.canvasRect(), rect.screenRect(),
          panel ? panel->placement().pixels : Rect{}, panel && panel->isPlaced()};
}
void expectLaidOutAlike(const LaidOut& kept, const LaidOut& fresh, const std::string& what) {
  const std::string where = what + ", " + kept.name;
  expectSameBits(kept.local, fresh.local, where);
  expectSameBits(kept.canvas, fresh.canvas, where);
  expectSameBits(kept.screen, fresh.screen, where);
  expectSameBits(kept.pixels, fresh.pixels, where);
  EXPECT_EQ(kept.placed, fresh.placed) << where;
}

// Outer > Middle > Leaf, each with a RectNode; the leaf is a panel.
struct Nest {
  Object* canvas;
  Object* outer;
  Object* middle;
  Object* leaf;
  Panel* panel;
};

struct NoIds : IdResolver {
  bool has(std::string_view) const override { return false; }
  bool hasComponent(std::string_view, const ComponentType&) const override { return false; }
  Object* object(std::string_view) const override { return nullptr; }
};

// As content and the driver's `set` write a setting: through the type's schema.
void writeByName(RectNode& rect, const std::string& field, const Json& value) {
  ComponentSchema schema;
  Schema<RectNode> described(schema);
  RectNode::describe(described);
  const NoIds ids;
  std::string error;
  ASSERT_TRUE(schema.field(field)->read(value, rect, {ids, assets(), true}, error)) << error;
}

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
      {"the leaf's size", [&](const Nest& n) { rectOf(n.leaf).setSizeDelta({-30, 70}); }},
      {"the leaf's anchors", [&](const Nest& n) { rectOf(n.leaf).setAnchorMax({rectOf(n.leaf).anchorMax().x, 0.25f}); }},
      {"the middle's position",
       [&](const Nest& n) { rectOf(n.middle).setAnchoredPosition({-40, 60}); }},
      {"the middle's pivot", [&](const Nest& n) { rectOf(n.middle).setPivot({1, 1}); }},
      {"the outer's node scale",
       [](const Nest& n) { n.outer->node().setLocalScale({1.5f, 0.5f, 1}); }},
      {"the middle's node scale, a pop",
       [](const Nest& n) { n.middle->node().setLocalScale({1.25f, 1.25f, 1}); }},
      {"the leaf covering the canvas",
       [&](const Nest& n) { rectOf(n.leaf).setCoversCanvas(true); }},
      {"a negative zero", [&](const Nest& n) { rectOf(n.middle).setAnchoredPosition({-0.0f, rectOf(n.middle).anchoredPosition().y}); }},
      {"the leaf's size, written by name as content and the driver write it",
       [&](const Nest& n) { writeByName(rectOf(n.leaf), "sizeDelta", Json::array({-30, 70})); }},
      {"the middle's pivot, written by name",
       [&](const Nest& n) { writeByName(rectOf(n.middle), "pivot", Json::array({1, 0})); }},
  };
  for (const Case& c : cases) {
    const Nest kept = nest(std::string("Kept ") + c.what);
    for (int i = 0; i < 3; ++i) frame();
    c.change(kept);
    frame();
    const LaidOut keptOut[] = {laidOut(*kept.outer), laidOut(*kept.middle), laidOut(*kept.leaf)};
    EXPECT_TRUE(kept.panel->isPlaced()) << c.what;
    const Nest fresh = nest(std::string("Fresh ") + c.what);
    c.change(fresh);
    frame();
    const LaidOut freshOut[] = {laidOut(*fresh.outer), laidOut(*fresh.middle), laidOut(*fresh.leaf)};
    for (std::size_t k = 0; k < std::size(keptOut); ++k)
      expectLaidOutAlike(keptOut[k], freshOut[k], c.what);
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

// Changes in several places of a still tree at once: each changed element's subtree is laid out
// again, and only what lies in the canvas's own rect stays where it was.
TEST_F(StillLayout, ChangesInSeveralSubtreesAreLaidOutAsAFreshTreeLaysThemOut) {
  struct Tree {
    Object* canvas;
    Object *left, *leftLeaf, *cover, *right, *rightLeaf;
  };
  const auto make = [&](const std::string& name) {
    Tree t;
    t.canvas = &screenCanvas(name);
    t.left = &element(*t.canvas, "Left", {{0, 0}, {0.5f, 1}, {0, 0}, {10, 10}, {-20, -20}});
    t.leftLeaf = &element<Panel>(*t.left, "Left Leaf", {{0, 0}, {1, 0.5f}, {0, 0}, {5, 5}, {0, 0}})
                      .object();
    t.cover = &element<Panel>(*t.left, "Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                   .object();
    t.cover->getComponent<RectNode>()->setCoversCanvas(true);
    t.right = &element(*t.canvas, "Right", {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {-30, -30}});
    t.rightLeaf =
        &element<Panel>(*t.right, "Right Leaf", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 40}})
             .object();
    return t;
  };
  const auto rectOf = [](Object* o) -> RectNode& { return *o->getComponent<RectNode>(); };
  struct Case {
    const char* what;
    std::function<void(const Tree&)> change;
  };
  const Case cases[] = {
      {"both leaves, in two subtrees",
       [&](const Tree& t) {
         rectOf(t.leftLeaf).setSizeDelta({-40, 10});
         rectOf(t.rightLeaf).setAnchoredPosition({25, -15});
       }},
      {"a parent and its child",
       [&](const Tree& t) {
         rectOf(t.left).setAnchoredPosition({30, 40});
         rectOf(t.leftLeaf).setPivot({1, 1});
       }},
      {"a parent with a backdrop over the canvas, and another subtree after it",
       [&](const Tree& t) {
         t.left->node().setLocalScale({0.5f, 2.0f, 1});
         t.rightLeaf->node().setLocalScale({1.5f, 1.5f, 1});
       }},
      {"the backdrop itself, and the last leaf",
       [&](const Tree& t) {
         rectOf(t.cover).setSizeDelta({-100, -100});
         rectOf(t.rightLeaf).setAnchorMin({0, 0});
       }},
  };
  for (const Case& c : cases) {
    const Tree kept = make(std::string("Kept ") + c.what);
    for (int i = 0; i < 3; ++i) frame();
    c.change(kept);
    frame();
    const auto laidOutTree = [](const Tree& t) {
      return std::vector<LaidOut>{laidOut(*t.left), laidOut(*t.leftLeaf), laidOut(*t.cover),
                                  laidOut(*t.right), laidOut(*t.rightLeaf)};
    };
    const std::vector<LaidOut> keptOut = laidOutTree(kept);
    const Tree fresh = make(std::string("Fresh ") + c.what);
    c.change(fresh);
    frame();
    const std::vector<LaidOut> freshOut = laidOutTree(fresh);
    for (std::size_t k = 0; k < keptOut.size(); ++k)
      expectLaidOutAlike(keptOut[k], freshOut[k], c.what);
    kept.canvas->setActive(false);
    fresh.canvas->setActive(false);
  }
}

// A widget is placed while its own canvas is laid out, whatever the others do: a world label
// behind its camera is not, the screen's panel beside it is.
TEST_F(StillLayout, AWidgetIsPlacedByItsOwnCanvasAlone) {
  Object& eye = scene().createObject("Main Camera");
  eye.setTag("MainCamera");
  eye.addComponent<Camera>();
  Object& label = scene().createObject("Label");
  auto& canvas = label.addComponent<Canvas>();
  canvas.mode = CanvasMode::World;
  label.node().setLocalScale(Vec3(0.01f));
  label.node().setPosition({0.0f, 0.0f, -10.0f});
  auto& back = element<Panel>(label, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Object& hud = screenCanvas("Hud");
  auto& onScreen = element<Panel>(hud, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Object& other = screenCanvas("Other");
  auto& onOther = element<Panel>(other, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  struct Step {
    const char* what;
    std::function<void()> change;
    bool backPlaced, screenPlaced, otherPlaced;
  };
  const Step steps[] = {
      {"the label behind the camera", [] {}, false, true, true},
      {"a frame later", [] {}, false, true, true},
      {"the label in front", [&] { label.node().setPosition({0.0f, 0.0f, 10.0f}); }, true, true, true},
      {"the other canvas drawn first",
       [&] { other.getComponent<Canvas>()->sortOrder = -1; }, true, true, true},
      {"the label behind again", [&] { label.node().setPosition({0.0f, 0.0f, -10.0f}); }, false,
       true, true},
      {"the other canvas hidden", [&] { other.setActive(false); }, false, true, false},
      {"the hud's panel moved to the hidden canvas",
       [&] { onScreen.node().setParent(&other.node(), false); }, false, false, false},
      {"the other canvas shown", [&] { other.setActive(true); }, false, true, true},
  };
  for (const Step& step : steps) {
    step.change();
    frame();
    EXPECT_EQ(back.isPlaced(), step.backPlaced) << step.what;
    EXPECT_EQ(onScreen.isPlaced(), step.screenPlaced) << step.what;
    EXPECT_EQ(onOther.isPlaced(), step.otherPlaced) << step.what;
  }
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

  button.object().getComponent<RectNode>()->setAnchoredPosition({500, 100});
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
  auto& camera = mainCamera();
  Object& eye = camera.object();
  auto& canvas = worldLabel("Label", {200, 100}, 0.01f, {1.0f, 2.0f, 10.0f});
  Object& label = canvas.object();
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

// The safe area's panel: the fit itself, when it is applied (at once on a device, a tenth of a
// second late inside the authoring tool), and the refit when its rect changes size.
#include "ui/safe_area_panel.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/display/display.h"
#include "platform/services/install_mode.h"
#include "ui_support.h"

using namespace platform;
using fizzrun::SafeAreaPanel;
using fizzrun_test::UiTest;

namespace {

void expectPixels(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(SafeAreaFit, TakesTheSafeAreasShareOfTheRect) {
  struct Case {
    const char* what;
    ScreenRect safe;
    Vec2 screen, own;
    Vec2 anchoredPosition, sizeDelta;
  } cases[] = {
      {"a phone with a strip free at the bottom and a notch at the top",
       {0, 80, 1080, 2180},
       {1080, 2340},
       {1080, 2340},
       {0, 80},
       {1080, 2180}},
      {"the same phone, its canvas in other units",
       {0, 80, 1080, 2180},
       {1080, 2340},
       {540, 1170},
       {0, 40},
       {540, 1090}},
      {"landscape with the notch on the left",
       {80, 0, 2260, 1080},
       {2340, 1080},
       {3900, 1800},
       {133.333f, 0},
       {3766.667f, 1800}},
      {"all of it safe", {0, 0, 960, 540}, {960, 540}, {1920, 1080}, {0, 0}, {1920, 1080}},
      {"a safe area reaching off the screen is held to it",
       {-10, 100, 2000, 5000},
       {1000, 2000},
       {1000, 2000},
       {0, 100},
       {1000, 1900}},
      {"a screen of no size leaves the whole rect",
       {0, 0, 0, 0},
       {0, 0},
       {1080, 1920},
       {0, 0},
       {1080, 1920}},
  };
  for (const Case& c : cases) {
    const fizzrun::SafeAreaFit fit = fizzrun::fitSafeArea(c.safe, c.screen, c.own);
    expectPixels(fit.anchoredPosition, c.anchoredPosition, c.what);
    expectPixels(fit.sizeDelta, c.sizeDelta, c.what);
  }
}

class SafeAreaPanelTest : public UiTest {
 protected:
  ~SafeAreaPanelTest() override {
    setDisplay(plainDisplay(1080, 1920));
    setRunsInAuthoringTool(false);
  }

  static void display(int width, int height, ScreenRect safe) {
    DisplayInfo info = plainDisplay(width, height);
    info.safeArea = safe;
    setDisplay(info);
  }

  // A rect filling the canvas carries the component; the panel, anchored at its lower left,
  // holds a button at its top.
  void build() {
    Object& canvas = screenCanvas();
    Object& holder = element(canvas, "Safe", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Object& panelObject = element(holder, "Panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}});
    panel = panelObject.getComponent<RectNode>();
    top = &element(panelObject, "Top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 50}})
               .getComponent<RectNode>()
               ->object();
    component = &holder.addComponent<SafeAreaPanel>();
    component->safeAreaPanel = Ref<RectNode>(panel);
  }
  const RectNode& topRect() const { return *top->getComponent<RectNode>(); }

  RectNode* panel = nullptr;
  Object* top = nullptr;
  SafeAreaPanel* component = nullptr;
};

// The worked example: 1080x2340 pixels, safe from 80 px up for 2180 px, in a canvas rect of
// 1080x2340 units; the frame that sets the panel up already shows it fitted.
TEST_F(SafeAreaPanelTest, OnADeviceTheFitIsAppliedBeforeTheFirstFrame) {
  display(1080, 2340, {0, 80, 1080, 2180});
  build();
  frame();
  EXPECT_TRUE(component->rectInitUnlocked);
  expectPixels(panel->anchoredPosition(), {0, 80}, "anchored position");
  expectPixels(panel->sizeDelta(), {1080, 2180}, "size delta");
  // The top element sits under the notch's edge, 80 px below the screen's top.
  EXPECT_NEAR(topRect().screenRect().max.y, 2260.0f, 1e-3f);
}

TEST_F(SafeAreaPanelTest, InsideTheAuthoringToolTheFitWaitsForInitUnlock) {
  setRunsInAuthoringTool(true);
  display(1080, 2340, {0, 80, 1080, 2180});
  build();
  frame();
  EXPECT_FALSE(component->rectInitUnlocked);
  EXPECT_TRUE(component->isCallScheduled("InitUnlock"));
  expectPixels(panel->sizeDelta(), {1080, 1920}, "not fitted yet");
  // Size changes before the first fit are ignored.
  display(1080, 2400, {0, 100, 1080, 2200});
  frame();
  expectPixels(panel->sizeDelta(), {1080, 1920}, "still not fitted after a resize");
  // 0.1 s of scaled time after the set-up: still locked at 5/60 s, fitted by 8/60 s.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(component->rectInitUnlocked);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(component->rectInitUnlocked);
  expectPixels(panel->anchoredPosition(), {0, 100}, "fitted by InitUnlock");
  expectPixels(panel->sizeDelta(), {1080, 2200}, "fitted by InitUnlock");
}

// Turning the phone changes the rect's size: the panel fits the new safe area in the same frame.
TEST_F(SafeAreaPanelTest, RefitsWhenItsRectChangesSize) {
  display(1080, 2340, {0, 80, 1080, 2180});
  build();
  frame();
  display(2340, 1080, {80, 0, 2180, 1080});
  frame();
  // By width: the canvas is 1080 units wide and 1080 * 1080 / 2340 tall.
  const float h = 1080.0f * 1080.0f / 2340.0f;
  expectPixels(panel->anchoredPosition(), {80.0f / 2340.0f * 1080.0f, 0}, "after turning");
  expectPixels(panel->sizeDelta(), {2180.0f / 2340.0f * 1080.0f, h}, "after turning");
  EXPECT_NEAR(topRect().screenRect().max.y, 1080.0f, 1e-2f) << "shown in the same frame";
}

// Fitting its own rect would shrink it at every refit: it says so once and leaves it alone.
TEST_F(SafeAreaPanelTest, APanelThatWouldFitItsOwnRectIsLeftAlone) {
  display(1080, 2340, {0, 80, 1080, 2180});
  build();
  component->safeAreaPanel = Ref<RectNode>(component->object().getComponent<RectNode>());
  log::setEcho(false);
  log::takeRecent();
  for (int i = 0; i < 3; ++i) frame();
  const std::vector<log::Line> lines = log::takeRecent();
  log::setEcho(true);
  const RectNode& own = *component->object().getComponent<RectNode>();
  EXPECT_EQ(own.rect().size(), Vec2(1080, 2340)) << "still filling the canvas";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].isError());
  EXPECT_EQ(lines[0].text,
            "SafeAreaPanel on Canvas/Safe cannot fit its own RectNode; give it a "
            "child to fit");
}

}  // namespace

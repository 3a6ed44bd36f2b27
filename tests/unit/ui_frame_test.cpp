// The interface's share of a frame: one layout per steady frame, another before the events only
// when something changed since, size notices to the objects whose rect changed size, and no
// painting unless the frame is shown.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::CallCounter;
using fizzrun_test::UiTest;

namespace {

// A widget that counts how often it is painted.
struct CountingWidget : Widget {
  void draw(UiPainter&) const override { ++draws; }
  mutable int draws = 0;
};

// Counts size notices; may grow a child to half its own width when told, as a fitting panel does.
struct SizeListener : Component {
  void onRectSizeChanged() override {
    ++told;
    if (child)
      child->setSizeDelta({object().getComponent<RectNode>()->rect().width() / 2.0f, child->sizeDelta().y});
  }
  int told = 0;
  RectNode* child = nullptr;
};

TEST_F(UiTest, ASteadyFrameLaysOutOnce) {
  Object& canvas = screenCanvas();
  element<Button>(canvas, "Button", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  frame();
  frame();
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t before = ui().layoutPass();
    frame();
    EXPECT_EQ(ui().layoutPass(), before + 1) << "frame " << i;
  }
}

// What changed between frames (a script's command, a pause notice) is laid out before the press is
// routed: the new button takes it.
TEST_F(UiTest, AButtonMadeBetweenFramesTakesTheNextPress) {
  Object& canvas = screenCanvas();
  frame();
  auto& button = element<Button>(canvas, "New", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  CallCounter clicks;
  button.onClick.push_back(clicks.bindingOn(button));
  tap({150, 150});
  EXPECT_EQ(clicks.calls, 1);
}

TEST_F(UiTest, FramesPaintNothingUntilAskedForTheDrawList) {
  Object& canvas = screenCanvas();
  auto& widget = element<CountingWidget>(canvas, "Counted", {});
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(widget.draws, 0) << "nobody shows headless frames";
  ui().paint();
  EXPECT_EQ(widget.draws, 1);
}

TEST_F(UiTest, ARectThatChangesSizeIsToldAndItsFitShowsInTheSameFrame) {
  Object& canvas = screenCanvas();
  Object& holder = element(canvas, "Holder", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200}});
  auto& listener = holder.addComponent<SizeListener>();
  listener.child =
      element(holder, "Child", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}).getComponent<RectNode>();
  frame();
  EXPECT_EQ(listener.told, 1) << "its first size";
  EXPECT_FLOAT_EQ(listener.child->screenRect().width(), 200.0f);

  RectNode& rect = *holder.getComponent<RectNode>();
  rect.setAnchoredPosition({50, 50});
  frame();
  EXPECT_EQ(listener.told, 1) << "moving is no change of size";

  rect.setSizeDelta({600, 200});
  frame();
  EXPECT_EQ(listener.told, 2);
  EXPECT_FLOAT_EQ(listener.child->screenRect().width(), 300.0f) << "fitted in the same frame";
  frame();
  EXPECT_EQ(listener.told, 2);
}

}  // namespace

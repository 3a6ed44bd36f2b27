// Interface events: which control a press goes to, clicks, pointer enter and leave, and what the
// game may ask about the pointer.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "platform/ui/pointer_area.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::CallCounter;
using fizzrun_test::Log;
using fizzrun_test::UiTest;

namespace {

// Writes "name:enter" and "name:exit" as the pointer comes and goes.
struct PointerRecorder : Component {
  PointerRecorder(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  void onPointerEnter() override { log_->push_back(name_ + ":enter"); }
  void onPointerExit() override { log_->push_back(name_ + ":exit"); }
  Log* log_;
  std::string name_;
};

// Two buttons of 200 x 200 that overlap in x 300..400: "Low" drawn first, "High" above it.
struct TwoButtons : UiTest {
  TwoButtons()
      : canvas(screenCanvas()),
        low(element<Button>(canvas, "Low", {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {200, 200}})),
        high(element<Button>(canvas, "High", {{0, 0}, {0, 0}, {0, 0}, {300, 200}, {200, 200}})) {
    low.onClick.push_back(lowClicks.bindingOn(low));
    high.onClick.push_back(highClicks.bindingOn(high));
    frame();
  }
  static constexpr Vec2 kOnlyLow{250, 300}, kBoth{350, 300}, kOnlyHigh{450, 300}, kNone{700, 300};
  Object& canvas;
  Button& low;
  Button& high;
  CallCounter lowClicks, highClicks;
};

}  // namespace

TEST_F(TwoButtons, APressGoesToTheTopmostInteractableControl) {
  EXPECT_EQ(ui().controlAt(kBoth), &high);
  EXPECT_EQ(ui().controlAt(kOnlyLow), &low);
  EXPECT_EQ(ui().controlAt(kNone), nullptr);
  tap(kBoth);
  EXPECT_EQ(highClicks.calls, 1);
  EXPECT_EQ(lowClicks.calls, 0);
  tap(kOnlyLow);
  EXPECT_EQ(lowClicks.calls, 1);
}

TEST_F(TwoButtons, ControlsThatTakeNoPressLetItThrough) {
  high.interactable = false;
  tap(kBoth);
  EXPECT_EQ(lowClicks.calls, 1) << "a button that is not interactable is passed over";
  EXPECT_EQ(highClicks.calls, 0);

  high.interactable = true;
  high.object().setActive(false);
  tap(kBoth);
  EXPECT_EQ(lowClicks.calls, 2) << "an inactive button is not there at all";
  tap(kOnlyHigh);
  EXPECT_EQ(highClicks.calls, 0);

  canvas.setActive(false);
  tap(kOnlyLow);
  EXPECT_EQ(lowClicks.calls, 2) << "nor is a button of an inactive canvas";
}

TEST_F(TwoButtons, APanelThatBlocksPressesShieldsWhatIsBeneath) {
  auto& backdrop =
      element<Panel>(canvas, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  backdrop.blocksPresses = true;
  auto& onTop = element<Button>(canvas, "On top", {{0, 0}, {0, 0}, {0, 0}, {600, 200}, {100, 100}});
  CallCounter onTopClicks;
  onTop.onClick.push_back(onTopClicks.bindingOn(onTop));
  frame();
  tap(kBoth);
  EXPECT_EQ(highClicks.calls + lowClicks.calls, 0) << "the backdrop takes the press";
  EXPECT_TRUE(ui().isPointerOverInteractable());
  tap({650, 250});
  EXPECT_EQ(onTopClicks.calls, 1) << "what is drawn above the backdrop still works";

  backdrop.blocksPresses = false;
  frame();
  tap(kBoth);
  EXPECT_EQ(highClicks.calls, 1) << "a plain panel takes nothing";
}

// A click is a press and a release on the same button; where the pointer went in between does
// not matter, and nothing is swallowed: the game still sees the raw pointer.
TEST_F(TwoButtons, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // pressed at the first point, released at the last
    int lowCalls, highCalls;
  } cases[] = {
      {"down and up on one button", {kOnlyLow, kOnlyLow}, 1, 0},
      {"down on one, up on the other", {kOnlyLow, kOnlyHigh}, 0, 0},
      {"down on nothing, up on a button", {kNone, kOnlyHigh}, 0, 0},
      {"off the button and back before the release", {kOnlyHigh, kNone, kOnlyHigh}, 0, 1},
      {"dragged off and released outside", {kOnlyHigh, kNone}, 0, 0},
  };
  for (const Case& c : cases) {
    const int lowBefore = lowClicks.calls, highBefore = highClicks.calls;
    press(c.path.front());
    EXPECT_TRUE(input().pointerPressedThisFrame()) << c.what << ": the game sees the press";
    for (size_t i = 1; i < c.path.size(); ++i) moveTo(c.path[i]);
    release();
    EXPECT_EQ(lowClicks.calls - lowBefore, c.lowCalls) << c.what;
    EXPECT_EQ(highClicks.calls - highBefore, c.highCalls) << c.what;
  }
}

TEST_F(TwoButtons, AButtonThatStopsTakingPressesWhileHeldIsNotClicked) {
  press(kOnlyLow);
  EXPECT_EQ(low.look(), Button::Look::Pressed);
  low.interactable = false;
  frame();
  EXPECT_EQ(low.look(), Button::Look::Disabled);
  release();
  EXPECT_EQ(lowClicks.calls, 0);

  low.interactable = true;
  press(kOnlyLow);
  low.object().setActive(false);
  frame();
  low.object().setActive(true);
  release();
  EXPECT_EQ(lowClicks.calls, 0) << "nor one hidden while held";
}

TEST_F(TwoButtons, TheLookFollowsThePressAndThePointer) {
  EXPECT_EQ(low.look(), Button::Look::Normal);
  press(kOnlyLow);
  EXPECT_EQ(low.look(), Button::Look::Pressed);
  moveTo(kNone);
  EXPECT_EQ(low.look(), Button::Look::Normal) << "held, but the pointer went off it";
  moveTo(kOnlyLow);
  EXPECT_EQ(low.look(), Button::Look::Pressed);
  release();
  EXPECT_EQ(low.look(), Button::Look::Normal);
}

// Every component of a button's object hears the pointer come into and leave its rect, overlapping
// buttons each their own; a button hidden while the pointer is on it says nothing more.
TEST_F(TwoButtons, ComponentsHearThePointerEnterAndLeave) {
  low.object().addComponent<PointerRecorder>(log, "low");
  high.object().addComponent<PointerRecorder>(log, "high");
  moveTo(kOnlyLow);
  moveTo(kBoth);
  moveTo(kOnlyHigh);
  moveTo(kOnlyHigh);
  moveTo(kNone);
  EXPECT_EQ(log, (Log{"low:enter", "high:enter", "low:exit", "high:exit"}));

  log.clear();
  moveTo(kOnlyLow);
  low.object().setActive(false);
  frame();
  low.object().setActive(true);
  frame();
  EXPECT_EQ(log, (Log{"low:enter", "low:enter"}))
      << "hidden while inside: no exit; shown again under the pointer: entered again";
  EXPECT_TRUE(low.isPointerInside());
}

TEST_F(TwoButtons, TheGameCanAskWhetherThePointerIsOnTheInterface) {
  moveTo(kOnlyLow);
  EXPECT_TRUE(ui().isPointerOverInteractable());
  moveTo(kNone);
  EXPECT_FALSE(ui().isPointerOverInteractable());
  low.interactable = false;
  moveTo(kOnlyLow);
  EXPECT_FALSE(ui().isPointerOverInteractable());
}

TEST_F(TwoButtons, APointerAreaOverButtonsHearsThePointerLetsPressesThroughAndDrawsNothing) {
  // Over both buttons and beyond them, drawn on top.
  auto& area =
      element<PointerArea>(canvas, "Area", {{0, 0}, {0, 0}, {0, 0}, {150, 150}, {500, 300}});
  area.object().addComponent<PointerRecorder>(log, "area");
  frame();
  moveTo(kOnlyLow);
  moveTo(kOnlyHigh);
  moveTo(kNone);
  EXPECT_EQ(log, (Log{"area:enter", "area:exit"})) << "one entry while the pointer crosses it";
  tap(kBoth);
  tap(kOnlyLow);
  EXPECT_EQ(highClicks.calls, 1);
  EXPECT_EQ(lowClicks.calls, 1);
  EXPECT_EQ(ui().controlAt({200, 400}), nullptr) << "over the area alone nothing takes a press";
  moveTo({200, 400});
  EXPECT_FALSE(ui().isPointerOverInteractable());
  high.object().setActive(false);
  low.object().setActive(false);
  frame();
  EXPECT_TRUE(drawn().vertices.empty()) << "nothing of it is drawn";
}

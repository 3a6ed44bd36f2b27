// The small behaviours that make the screens live: the pop-in, the pulse, the drag hint, the
// store's pointer flag, the canvas above the player, and the colours written as hexadecimal text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "ui/bouncy_behavior.h"
#include "ui/color_helper.h"
#include "ui/game_canvas_behaviror.h"
#include "ui/is_over_me_behavior.h"
#include "ui/pop_in_behavior.h"
#include "ui/tutorial_behavior.h"
#include "ui_support.h"

namespace {

using fizzrun::ColorHelper;
using fizzrun_test::UiTest;
using platform::Color;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

// Each case adds one behaviour to a fresh object and advances the interface with UiTest's frame(),
// reading the result off the node. The Data objects made in the cases share their state with the
// behaviours, which are never handed one, so a case that writes it puts the value back.
class PresentationTest : public UiTest {
 protected:
  Object& thing() {
    return element(screenCanvas(), "Thing",
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  }
};

TEST_F(PresentationTest, APopInGrowsFromAQuarterToFullSizeInFifteenOrSixteenFrames) {
  Object& o = thing();
  auto& pop = o.addComponent<fizzrun::PopInBehavior>();
  // Small as it is shown, so the frame's layout and the taps routed against it see it small.
  EXPECT_FLOAT_EQ(o.node().localScale().x, 0.25f);
  frame();
  int frames = 1;
  float last = o.node().localScale().x;
  // The frame before the loop is already counted. The limit of 100 makes a pop-in that never
  // finishes fail the upper bound below, not hang the run.
  while (pop.lerp <= 1.0f && frames < 100) {
    // Never shrinks on the way.
    EXPECT_GE(o.node().localScale().x, last);
    last = o.node().localScale().x;
    frame();
    ++frames;
  }
  // The loop ends only once lerp is past 1, so a sum that lands on 1 after fifteen frames needs a
  // sixteenth.
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 16);
  EXPECT_NEAR(o.node().localScale().x, 1.0f, 0.01f);
  // Done: it leaves the scale as it is, and does not play again when shown again.
  o.node().setLocalScale(Vec3(0.7f));
  // 0.7 is neither the starting quarter nor full size, so a replay or a late write to the scale
  // would show.
  o.setActive(false);
  o.setActive(true);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FLOAT_EQ(o.node().localScale().x, 0.7f);
}

TEST_F(PresentationTest, APulseSwingsWithinItsRangeEachWayInOneOverItsSpeed) {
  Object& o = thing();
  auto& bounce = o.addComponent<fizzrun::BouncyBehavior>();
  bounce.range = 0.1f;
  bounce.moveSpeed = 2.0f;
  float low = 10.0f, high = -10.0f;
  int flips = 0;
  // Starts as the pulse does, growing; otherwise the first frame would count as a flip.
  bool going = true;
  for (int i = 0; i < 120; ++i) {  // two seconds: four half-cycles
    frame();
    low = std::min(low, o.node().localScale().x);
    high = std::max(high, o.node().localScale().x);
    EXPECT_FLOAT_EQ(o.node().localScale().x, o.node().localScale().y);
    if (bounce.isGoingBig != going) {
      going = bounce.isGoingBig;
      ++flips;
    }
  }
  EXPECT_NEAR(low, 0.9f, 1e-4f);
  // At an even pace a half-cycle of 30 frames covers 0.2, about 0.0067 a frame, so the turn at the
  // top can miss 1.1 by part of a step.
  EXPECT_NEAR(high, 1.1f, 0.01f);
  // Turns fall near frames 30, 60, 90 and 120, and the last may come just after the loop ends.
  EXPECT_GE(flips, 3);
  EXPECT_LE(flips, 4);
}

TEST_F(PresentationTest, TheDragHintSlidesAcrossItsRangeAboutWhereItWasAuthored) {
  Object& o = thing();
  auto* rect = o.getComponent<platform::RectNode>();
  rect->setAnchoredPosition(Vec2(50.0f, 300.0f));
  auto& hint = o.addComponent<fizzrun::TutorialBehavior>();
  hint.range = 200.0f;
  hint.moveSpeed = 1.0f;
  float left = 1e9f, right = -1e9f;
  for (int i = 0; i < 150; ++i) {
    frame();
    left = std::min(left, rect->anchoredPosition().x);
    right = std::max(right, rect->anchoredPosition().x);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300.0f);
  }
  // The range counts each way from the authored x: 50 - 200 = -150 and 50 + 200 = 250.
  EXPECT_NEAR(left, -150.0f, 1e-3f);
  EXPECT_NEAR(right, 250.0f, 4.0f);
}

TEST_F(PresentationTest, TheDragHintHidesOnceThePlayerHasClearedItsLevels) {
  fizzrun::Data data;
  struct Case {
    std::int32_t shownUpToLevel;
    std::int32_t cleared;
    bool shown;
  };
  // The hint shows while fewer levels are cleared than its limit: 2 of 3 shows, 1 of 1 hides. A
  // limit of 0 means no limit, so it still shows after 40.
  for (const Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{1, 7, false}, Case{3, 2, true},
                       Case{0, 40, true}}) {
    data.LevelData().continousLevel = c.cleared;
    Object& o = thing();
    // The limit is set after the behaviour is added, so the choice to hide has to wait for the
    // frame.
    o.addComponent<fizzrun::TutorialBehavior>().shownUpToLevel = c.shownUpToLevel;
    frame();
    EXPECT_EQ(o.activeSelf(), c.shown) << c.shownUpToLevel << " " << c.cleared;
  }
  data.LevelData().continousLevel = 0;
}

TEST_F(PresentationTest, ThePointerOverTheStoreRaisesAndLowersItsFlag) {
  Object& o = thing();
  auto& over = o.addComponent<fizzrun::IsOverMeBehavior>();
  fizzrun::Data data;
  over.onPointerEnter();
  EXPECT_TRUE(data.ControllerData().isPointerOverMarket);
  over.onPointerExit();
  EXPECT_FALSE(data.ControllerData().isPointerOverMarket);
}

TEST_F(PresentationTest, TheCanvasRidesJustAboveWhereThePlayerStoodThisFrame) {
  Object& o = scene().createObject("Above");
  o.addComponent<fizzrun::gameCanvasBehaviror>();
  fizzrun::Data data;
  data.PlayerData().currentPlayerPos = Vec3(1.5f, 0.5f, 40.0f);
  frame();
  // Lifted by 0.125 in y only; these values are exact in binary, so plain equality holds.
  EXPECT_EQ(o.node().position(), Vec3(1.5f, 0.625f, 40.0f));
  data.PlayerData().currentPlayerPos = Vec3(0.0f);
}

TEST(ColorHelper, ReadsSixOrEightDigitsInEitherCase) {
  struct Case {
    const char* text;
    Color color;
  };
  // Two digits a channel, in the order red, green, blue, alpha: 80 is 128, giving 128/255. Six
  // digits leave alpha at 1.
  const Case cases[] = {
      {"7F7F7F", {127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1.0f}},
      {"FF8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {"ff8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {"00000080", {0.0f, 0.0f, 0.0f, 128 / 255.0f}},
      {"FFFFFFFF", {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    const std::optional<Color> color = ColorHelper::GetColorFromString(c.text);
    ASSERT_TRUE(color) << c.text;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR((*color)[k], c.color[k], 1e-6f) << c.text << " " << k;
  }
  EXPECT_NEAR(ColorHelper::GetColorFromString("7F7F7F")->r, 0.498f, 0.001f);
}

TEST(ColorHelper, RefusesWhatItWouldOverrunOrOverflow) {
  // Short, long, a seventh digit that means nothing, a sign, a space, a non-digit.
  for (const char* text : {"", "F", "FF80", "FF800", "FF8000F", "FF800000F", "FF80000000",
                           "#FF8000", " FF8000", "FF80G0", "FF8000-1", "0x8000"}) {
    // "FF80G0", "0x8000" and "FF8000-1" have an accepted length, so only a check of each character
    // refuses them.
    EXPECT_FALSE(ColorHelper::IsColorText(text)) << text;
    EXPECT_FALSE(ColorHelper::GetColorFromString(text)) << text;
  }
  EXPECT_EQ(ColorHelper::HexToDec("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_FALSE(ColorHelper::HexToDec("100000000"));  // past 32 bits
  EXPECT_FALSE(ColorHelper::HexToDec(""));
  EXPECT_FALSE(ColorHelper::HexToDec("-1"));
  // Unreadable text gives 0 here, the same as "00", where HexToDec returns an empty optional.
  EXPECT_EQ(ColorHelper::HextoFloatNormalized("zz"), 0.0f);
  EXPECT_EQ(ColorHelper::HextoFloatNormalized("ff"), 1.0f);
}

TEST(ColorHelper, CombinesByAveragingAndNoColoursAreNone) {
  const std::vector<Color> redAndBlue = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  // Each channel is averaged alone, alpha too: red (1 + 0) / 2 = 0.5, alpha (1 + 1) / 2 = 1.
  EXPECT_EQ(ColorHelper::CombineColors(redAndBlue), Color(0.5f, 0.0f, 0.5f, 1.0f));
  // An empty list has no count to divide by; a NaN from 0/0 would fail this comparison.
  EXPECT_EQ(ColorHelper::CombineColors({}), Color(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

// Arithmetic gates, on the game's own gate template: what each panel does to the ball count
// (once per gate, clamped to 1..1000, worked in 64 bits), which sound flag it raises, how the
// panels read and look, and the pass-through volumes that take a panel when the player enters.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "game_content_suite.h"
#include "level/pickup_behavior.h"
#include "loop_support.h"
#include "platform/content/assets.h"
#include "platform/content/template.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume.h"
#include "platform/scene/node.h"
#include "platform/services/haptics.h"
#include "platform/ui/font.h"

namespace fizzrun_test {
namespace {

using fizzrun::PickupBehavior;
using Mode = fizzrun::PickupBehavior::PartMode;
using Num = fizzrun::PickupBehavior::PartNum;
using platform::Vec3;

class GateTest : public GameContentSuite {
 protected:
  void SetUp() override {
    GameContentSuite::SetUp();
    data.EffectData() = fizzrun::EffectData{};
    platform::haptics().takeRecent();
  }

  // A gate from content/templates/Gate.json, at z 0, with these panels.
  PickupBehavior& makeGate(Mode leftMode, std::int32_t left, Mode rightMode, std::int32_t right) {
    const platform::Template* blueprint = platform::assets().find<platform::Template>("Gate");
    EXPECT_NE(blueprint, nullptr);
    platform::Object& o = loop.scene().instantiate(*blueprint, nullptr);
    PickupBehavior& gate = *o.getComponent<PickupBehavior>();
    gate.leftPanelMode = leftMode;
    gate.leftPanelNumber = left;
    gate.rightPanelMode = rightMode;
    gate.rightPanelNumber = right;
    return gate;
  }
  platform::Object& part(const PickupBehavior& gate, const std::string& path) {
    platform::Object* found = loop.scene().find(gate.object().name() + "/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // The player as the game scene has it: tagged, on the player's layer, a sphere of 0.5.
  platform::Object& makePlayer(const std::string& tag = "Player") {
    platform::Object& player = loop.scene().createObject("Player");
    player.setTag(tag);
    player.setLayer(8);
    player.node().setPosition(Vec3(0, 0.5f, -10));
    auto& sphere = player.addComponent<platform::SphereVolume>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    return player;
  }
};

struct PickupCase {
  const char* what;
  std::int32_t count;
  Mode mode;
  std::int32_t number;
  std::int32_t after;
  bool countsUp;  // the count-up flag, else the count-down one
};

TEST_F(GateTest, APanelChangesTheCountWithinOneToAThousandAndRaisesItsSoundFlag) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const PickupCase cases[] = {
      {"x3 from 1", 1, Mode::Multiply, 3, 3, true},
      {"x2 from 700 stops at 1000", 700, Mode::Multiply, 2, 1000, true},
      {"-10 from 5 stops at 1", 5, Mode::Add, -10, 1, false},
      {"/2 from 7 truncates", 7, Mode::Divide, 2, 3, false},
      {"/3 from 1 is 0, raised to 1", 1, Mode::Divide, 3, 1, false},
      {"-4 subtracts although it multiplies", 10, Mode::Multiply, -4, 6, false},
      {"+10", 5, Mode::Add, 10, 15, true},
      {"a count of 0 leaves at least 1", 0, Mode::Add, 0, 1, true},
      {"a count of 0 through x5", 0, Mode::Multiply, 5, 1, true},
      {"a divisor of 0 gives 0, raised to 1", 40, Mode::Divide, 0, 1, false},
      // These would overflow 32 bits; in 64 they are simply far beyond 1000.
      {"x the largest number", 1000, Mode::Multiply, kMax, 1000, true},
      {"+ the largest number", 1000, Mode::Add, kMax, 1000, true},
      {"the smallest number", 1000, Mode::Add, std::numeric_limits<std::int32_t>::min(), 1, false},
  };
  for (const PickupCase& c : cases) {
    for (const Num side : {Num::First, Num::Second}) {
      SCOPED_TRACE(std::string(c.what) + (side == Num::First ? ", left" : ", right"));
      data.EffectData() = fizzrun::EffectData{};
      data.PlayerData().playerBalls = c.count;
      // The other panel would give something else, so taking the wrong one shows.
      PickupBehavior& gate = side == Num::First ? makeGate(c.mode, c.number, Mode::Add, 77)
                                                : makeGate(Mode::Add, 77, c.mode, c.number);
      gate.Pickup(side);
      EXPECT_EQ(data.PlayerData().playerBalls, c.after);
      EXPECT_EQ(data.EffectData().acCountPositive, c.countsUp);
      EXPECT_EQ(data.EffectData().acCountNegative, !c.countsUp);
      EXPECT_TRUE(gate.hasPickupbeenPickedup);
      EXPECT_FALSE(part(gate, "Left Gate").activeSelf()) << "neither panel can be passed again";
      EXPECT_FALSE(part(gate, "Right Gate").activeSelf());
    }
  }
}

TEST_F(GateTest, AUsedGateNeverChangesTheCountAgain) {
  PickupBehavior& gate = makeGate(Mode::Multiply, 3, Mode::Add, 10);
  data.PlayerData().playerBalls = 4;
  gate.Pickup(Num::First);
  EXPECT_EQ(data.PlayerData().playerBalls, 12);
  data.EffectData().acCountPositive = false;
  gate.Pickup(Num::Second);
  gate.Pickup(Num::First);
  EXPECT_EQ(data.PlayerData().playerBalls, 12);
  EXPECT_FALSE(data.EffectData().acCountPositive) << "a used gate raises nothing either";
}

struct LookCase {
  Mode mode;
  std::int32_t number;
  const char* text;
  bool losing;
};

TEST_F(GateTest, PanelsReadAsTheirOperationAndLookLosingOrGaining) {
  const LookCase cases[] = {
      {Mode::Multiply, 3, "x3", false}, {Mode::Add, 10, "+10", false},
      {Mode::Divide, 2, "/2", true},    {Mode::Add, -5, "-5", true},
      {Mode::Multiply, -4, "-4", true}, {Mode::Divide, -3, "-3", true},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.text);
    PickupBehavior& gate = makeGate(c.mode, c.number, Mode::Add, 1);
    gate.FillInText();
    EXPECT_EQ(gate.part1label->text, c.text);
    EXPECT_EQ(gate.part2label->text, "+1");
    const platform::Color& want = c.losing ? gate.minusColor : gate.plusColor;
    EXPECT_EQ(gate.part1BG->color, want);
    EXPECT_EQ(gate.part1label->font.get(),
              (c.losing ? gate.minusFontAsset : gate.plusFontAsset).get());
    EXPECT_EQ(gate.part2BG->color, gate.plusColor);
    EXPECT_EQ(gate.part2label->font.get(), gate.plusFontAsset.get());
  }
  // The template's two looks differ, so a panel's look says which kind it is.
  const PickupBehavior& gate = makeGate(Mode::Add, 1, Mode::Add, 1);
  EXPECT_NE(gate.minusColor, gate.plusColor);
  EXPECT_NE(gate.minusFontAsset.get(), gate.plusFontAsset.get());
  EXPECT_NE(gate.minusFontAsset.get(), nullptr);
}

TEST_F(GateTest, AZeroPanelIsHiddenWithItsVolumeAndPillarAndTheOtherStillWorks) {
  PickupBehavior& gate = makeGate(Mode::Multiply, 0, Mode::Add, 4);
  gate.FillInText();
  EXPECT_FALSE(part(gate, "Panels/Left Panel").activeSelf());
  EXPECT_FALSE(part(gate, "Left Gate").activeSelf());
  EXPECT_FALSE(part(gate, "Left Pillar").activeSelf());
  EXPECT_TRUE(part(gate, "Panels/Right Panel").activeSelf());
  EXPECT_TRUE(part(gate, "Right Gate").activeSelf());
  EXPECT_TRUE(part(gate, "Right Pillar").activeSelf());

  // Its number changed in the editor, the panel shows again.
  gate.leftPanelNumber = 2;
  gate.FillInText();
  EXPECT_TRUE(part(gate, "Panels/Left Panel").activeSelf());
  EXPECT_TRUE(part(gate, "Left Gate").activeSelf());
  EXPECT_TRUE(part(gate, "Left Pillar").activeSelf());

  gate.leftPanelNumber = 0;
  gate.FillInText();
  platform::Object& player = makePlayer();
  player.node().setPosition(Vec3(1.25f, 0.5f, 0));
  runFrames(loop, 1);
  EXPECT_EQ(data.PlayerData().playerBalls, 5);
}

TEST_F(GateTest, TheTextsAreWrittenATenthOfAScaledSecondAfterTheGateStarts) {
  PickupBehavior& gate = makeGate(Mode::Divide, 5, Mode::Add, -2);
  const std::string authored = gate.part1label->text;
  runFrames(loop, 5);  // 5/60 s
  EXPECT_EQ(gate.part1label->text, authored);
  runFrames(loop, 2);
  EXPECT_EQ(gate.part1label->text, "/5");
  EXPECT_EQ(gate.part2label->text, "-2");
}

TEST_F(GateTest, ThePlayerEnteringAPanelTakesItHidesThePanelsAndFeelsAMediumImpact) {
  PickupBehavior& gate = makeGate(Mode::Add, 5, Mode::Multiply, 2);
  platform::Object& player = makePlayer();
  runFrames(loop, 1);
  EXPECT_TRUE(platform::haptics().takeRecent().empty());

  player.node().setPosition(Vec3(-1.0f, 0.5f, 0));  // inside the left volume only
  runFrames(loop, 1);
  EXPECT_EQ(data.PlayerData().playerBalls, 6);
  EXPECT_TRUE(gate.hasPickupbeenPickedup);
  EXPECT_FALSE(part(gate, "Panels").activeSelf());
  const auto felt = platform::haptics().takeRecent();
  ASSERT_EQ(felt.size(), 1u);
  EXPECT_EQ(felt[0].impact, platform::HapticImpact::Medium);

  // Across to the other panel: its volume is gone, nothing more happens.
  player.node().setPosition(Vec3(1.0f, 0.5f, 0));
  runFrames(loop, 2);
  EXPECT_EQ(data.PlayerData().playerBalls, 6);
  EXPECT_TRUE(platform::haptics().takeRecent().empty());
}

TEST_F(GateTest, TheBallTakesThePanelItsCentreIsOn) {
  // The volumes stop half a ball short of the middle: off the centre line the ball touches one.
  struct Case {
    float x;
    std::int32_t after;  // +5 on the left, x2 on the right, from 3
  };
  const Case cases[] = {{-2.0f, 8}, {-0.3f, 8}, {-0.01f, 8}, {0.01f, 6}, {0.3f, 6}, {2.0f, 6},
                        // On the line itself it touches both, and the left volume came first.
                        {0.0f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    data.PlayerData().playerBalls = 3;
    PickupBehavior& gate = makeGate(Mode::Add, 5, Mode::Multiply, 2);
    gate.node().setPosition(Vec3(0, 0, 20.0f * static_cast<float>(&c - cases)));
    platform::Object& player = makePlayer();
    player.node().setPosition(Vec3(c.x, 0.5f, gate.node().position().z));
    runFrames(loop, 1);
    EXPECT_EQ(data.PlayerData().playerBalls, c.after);
    loop.scene().destroyNow(player);
  }
}

TEST_F(GateTest, OnlyThePlayerTakesAPanel) {
  PickupBehavior& gate = makeGate(Mode::Add, 5, Mode::Multiply, 2);
  platform::Object& ball = makePlayer("Untagged");
  ball.node().setPosition(Vec3(-1.0f, 0.5f, 0));
  runFrames(loop, 2);
  EXPECT_EQ(data.PlayerData().playerBalls, 1);
  EXPECT_FALSE(gate.hasPickupbeenPickedup);
  EXPECT_TRUE(part(gate, "Panels").activeSelf());
  EXPECT_TRUE(platform::haptics().takeRecent().empty());
}

}  // namespace
}  // namespace fizzrun_test

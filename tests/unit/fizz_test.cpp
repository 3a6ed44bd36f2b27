// The fizz, the explosion's flash and the goal multiplier zones, on objects made in code: what a
// firing's power does to the jet and the head, what the skins do to the colour, the rules of the
// flash and the zones, and when the head's foam shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "flow/game_state_manager.h"
#include "loop_support.h"
#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/node.h"
#include "platform/services/haptics.h"
#include "run/cs_light_control.h"
#include "run/fizz_behavior.h"
#include "run/foam_head_behavior.h"
#include "run/goal_multiplier_trigger.h"

namespace fizzrun_test {
namespace {

using fizzrun::FizzBehavior;
using fizzrun::FizzColorData;
using fizzrun::GameDataTypes::ColaVariants;
using fizzrun::GameDataTypes::MintVariants;
using platform::Color;
using platform::Vec3;

class FizzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    colors.mintColors = {Color(1, 1, 1, 1), Color(1, 0.5f, 0.5f, 1)};
    colors.colaColors = {Color(0.5f, 0.4f, 0.2f, 1), Color(1, 1, 0.5f, 1)};
    jetMaterial.color = Color(0.3f, 0.3f, 0.3f, 0.85f);
    data.CoinData().enabledMint = MintVariants::Mint;
    data.CoinData().enabledCola = ColaVariants::Cola;
    loop.scene().setLoader([this](platform::Scene& scene) {
      scene.createObject("GameStateManager").addComponent<fizzrun::GameStateManager>();
      platform::Object& root = scene.createObject("Fizz");
      platform::Object& jet = scene.createObject("Jet", &root.node());
      platform::ParticleSystem& ps = jet.addComponent<platform::ParticleSystem>();
      ps.duration = 3.0f;
      ps.startSpeedMultiplier = 1.2f;
      ps.playOnSetUp = false;
      ps.material = platform::AssetRef<platform::Material>(&jetMaterial);
      platform::Object& head = scene.createObject("Head", &root.node());
      head.node().setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
      FizzBehavior& f = root.addComponent<FizzBehavior>();
      f.scale = 2.0f;
      f.headPushHeight = 5.0f;  // 10 at power 1 with the scale
      f.headPushSpeed = 2.0f;
      f.headPushSpeedFloor = 4.0f;
      f.particleSpeedMultiplierFloor = 0.2f;
      f.fizzEffect = &ps;
      f.fizzHead = &head;
      f.fizzColorData = platform::AssetRef<FizzColorData>(&colors);
      fizz = &f;
    });
    loop.scene().load();
    runFrames(loop, 1);
  }
  void TearDown() override { platform::log::setEcho(true); }

  platform::ParticleSystem& jet() { return *fizz->fizzEffect; }
  float headY() { return fizz->fizzHead->localPosition().y; }

  fizzrun::Data data;
  FizzColorData colors;
  platform::Material jetMaterial;
  FizzBehavior* fizz = nullptr;
  platform::FrameLoop loop;
};

TEST_F(FizzTest, StartUpTakesTheAuthoredValuesAndScales) {
  EXPECT_FLOAT_EQ(fizz->origDuration, 3.0f);
  EXPECT_FLOAT_EQ(fizz->origSpeedMultiplier, 1.2f);
  EXPECT_EQ(fizz->fizzHeadStartingLocalPos, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(jet().gravityModifier, 2.0f);
  EXPECT_EQ(jet().node().localScale(), Vec3(2.0f));
  EXPECT_FLOAT_EQ(fizz->actualHeadPushHeight, 10.0f);
  EXPECT_FLOAT_EQ(fizz->origAlphaValue, 0.85f);
  EXPECT_FALSE(jet().isPlaying);
}

TEST_F(FizzTest, PowerSetsSpeedDurationRiseAndRate) {
  struct Case {
    float power;
    float speedMultiplier;  // lerp(0.2, 1.2, p), p clamped
    float duration;         // 3 x p, not clamped
    float rise;             // 10 x p, not clamped
    int framesToRise;       // 1 / lerp(4, 2, p) seconds at 60 a second
  };
  const std::vector<Case> cases = {
      {0.0f, 0.2f, 0.0f, 0.0f, 15},
      {0.5f, 0.7f, 1.5f, 5.0f, 20},
      {1.0f, 1.2f, 3.0f, 10.0f, 30},
      {1.5f, 1.2f, 4.5f, 15.0f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.power));
    fizz->FireFizz(c.power);
    EXPECT_NEAR(jet().startSpeedMultiplier, c.speedMultiplier, 1e-5f);
    EXPECT_NEAR(jet().duration, c.duration, 1e-5f);
    EXPECT_TRUE(jet().isPlaying);
    EXPECT_FLOAT_EQ(headY(), 1.0f) << "every rise starts at the head's authored place";
    runFrames(loop, c.framesToRise - 2);
    EXPECT_TRUE(fizz->isRoutineRunning("PushHeadUp"));
    runFrames(loop, 4);  // the rise's end, within a frame either way
    EXPECT_FALSE(fizz->isRoutineRunning("PushHeadUp"));
    EXPECT_FLOAT_EQ(headY(), 1.0f + c.rise) << "the head ends exactly at its goal";
  }
}

TEST_F(FizzTest, TheHeadStartsFastAndASecondFiringRestartsIt) {
  fizz->FireFizz(1.0f);
  runFrames(loop, 1);
  const float first = headY() - 1.0f;
  runFrames(loop, 1);
  const float second = headY() - 1.0f - first;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(second, first) << "sin(t x pi / 2) slows towards the top";
  runFrames(loop, 10);
  EXPECT_GT(headY(), 4.0f);
  fizz->FireFizz(1.0f);
  EXPECT_FLOAT_EQ(headY(), 1.0f) << "the new rise begins at the start";
  runFrames(loop, 40);
  EXPECT_FLOAT_EQ(headY(), 11.0f);
}

TEST_F(FizzTest, EitherSkinRecoloursTheJetKeepingItsAlpha) {
  auto& manager = *fizzrun::GameStateManager::instance;
  manager.SetMintVariant(MintVariants::Mint);
  EXPECT_EQ(jetMaterial.color, Color(0.5f, 0.4f, 0.2f, 0.85f));
  manager.SetColaVariant(ColaVariants::Orange);
  EXPECT_EQ(jetMaterial.color, Color(1.0f, 1.0f, 0.5f, 0.85f));
  manager.SetMintVariant(MintVariants::Orange);
  EXPECT_EQ(jetMaterial.color, Color(1.0f, 0.5f, 0.25f, 0.85f));
}

TEST_F(FizzTest, ASkinWithoutAColourKeepsTheLookAndSaysSo) {
  auto& manager = *fizzrun::GameStateManager::instance;
  manager.SetMintVariant(MintVariants::Orange);
  const Color before = jetMaterial.color;
  platform::log::takeRecent();
  // 3 is a skin the test's table has no colour for; 0 and 12 name no skin and are never
  // announced, so the fizz hears nothing of them.
  for (int skin : {0, 3, 12}) {
    SCOPED_TRACE("candy skin " + std::to_string(skin));
    manager.SetMintVariant(skin);
    EXPECT_EQ(jetMaterial.color, before);
  }
  manager.SetMintVariant(MintVariants::Orange);
  manager.SetColaVariant(ColaVariants::None);
  EXPECT_EQ(jetMaterial.color, before);
  int warnings = 0;
  for (const auto& line : platform::log::takeRecent())
    warnings += line.text.find("no fizz colour") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1) << "one line for the announcement without a colour";
}

// The flash: a light of intensity 2 and range 10 as authored.
class FlashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop.scene().setLoader([this](platform::Scene& scene) {
      platform::Object& o = scene.createObject("Flash");
      platform::Light& l = o.addComponent<platform::Light>();
      l.intensity = 2.0f;
      l.range = 10.0f;
      l.enabled = false;
      fizzrun::csLightControl& c = o.addComponent<fizzrun::csLightControl>();
      c._lihgt = &l;
      c.Delay = 0.5f;
      c.Down = 2.0f;
      light = &l;
      control = &c;
    });
    loop.scene().load();
    runFrames(loop, 1, 0.1f);
  }
  platform::Light* light = nullptr;
  fizzrun::csLightControl* control = nullptr;
  platform::FrameLoop loop;
};

TEST_F(FlashTest, DarkUntilAFlashThenHoldsAndFades) {
  EXPECT_FLOAT_EQ(light->intensity, 0.0f);
  EXPECT_FLOAT_EQ(control->origLightIntensity, 2.0f);
  control->TurnOn();
  EXPECT_TRUE(light->enabled);
  control->Reset(1.5f);
  EXPECT_FLOAT_EQ(light->intensity, 3.0f);
  EXPECT_FLOAT_EQ(light->range, 15.0f);
  runFrames(loop, 5, 0.1f);  // 0.5 s: still held
  EXPECT_FLOAT_EQ(light->intensity, 3.0f);
  runFrames(loop, 1, 0.1f);  // past the hold: down by 2 a second
  EXPECT_NEAR(light->intensity, 2.8f, 1e-5f);
  runFrames(loop, 20, 0.1f);
  EXPECT_FLOAT_EQ(light->intensity, 0.0f) << "never below dark";
  control->Reset(1.0f);
  control->Stop();
  EXPECT_FLOAT_EQ(light->intensity, 0.0f);
  runFrames(loop, 3, 0.1f);
  EXPECT_FLOAT_EQ(light->intensity, 0.0f);
}

TEST_F(FlashTest, AFlashAboveTwoIsDrawnAtSixFromThenOn) {
  control->Reset(3.0f);
  EXPECT_FLOAT_EQ(light->intensity, 6.0f);
  EXPECT_FLOAT_EQ(light->range, 10.0f) << "the authored range";
  control->Reset(0.5f);
  EXPECT_FLOAT_EQ(light->intensity, 3.0f) << "6 x 0.5: the brighter flash stays";
  EXPECT_FLOAT_EQ(light->range, 5.0f);
}

TEST(GoalMultiplierTriggerTest, TheZoneNameIsTheMultiplierWhenItIsADecimalInteger) {
  fizzrun::Data data;
  struct Case {
    const char* name;
    int multiplier;  // after entering, from 7
    bool felt;
  };
  const std::vector<Case> cases = {
      {"3", 3, true},   {"12", 12, true}, {"x3", 7, false},          {"3.5", 7, false},
      {" 3", 7, false}, {"", 7, false},   {"99999999999", 7, false},
  };
  platform::FrameLoop loop;
  platform::Object* head = nullptr;
  std::vector<fizzrun::GoalMultiplierTrigger*> zones;
  loop.scene().setLoader([&](platform::Scene& scene) {
    head = &scene.createObject("Head");
    for (const Case& c : cases)
      zones.push_back(&scene.createObject(c.name).addComponent<fizzrun::GoalMultiplierTrigger>());
  });
  loop.scene().load();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string("zone \"") + c.name + "\"");
    data.CoinData().goalMultiplier = 7;
    platform::haptics().takeRecent();
    zones[i]->onTriggerEnter(*head);
    EXPECT_EQ(data.CoinData().goalMultiplier, c.multiplier);
    EXPECT_EQ(platform::haptics().takeRecent().size(), c.felt ? 1u : 0u);
  }
  data.CoinData().goalMultiplier = 0;
}

// The foam shows from the firing until the last bubble is gone, then hides with the head left
// where it stands; with no jet named it never shows.
TEST(FoamHead, ShowsWhileTheJetSpraysOrHasBubblesAndHidesOnceItSettles) {
  platform::FrameLoop loop;
  platform::Object& jetObject = loop.scene().createObject("Jet");
  auto& jet = jetObject.addComponent<platform::ParticleSystem>();
  jet.playOnSetUp = false;
  jet.looping = false;
  jet.duration = 0.5f;
  jet.startLifetime = 0.5f;
  jet.emissionRate = 20.0f;
  platform::Object& head = loop.scene().createObject("Head");
  head.node().setLocalPosition(Vec3(0.0f, 9.0f, 0.0f));
  auto& foam = head.addComponent<platform::MeshRenderer>();
  head.addComponent<fizzrun::FoamHeadBehavior>().jet = &jet;
  platform::Object& bare = loop.scene().createObject("Bare Head");
  auto& bareFoam = bare.addComponent<platform::MeshRenderer>();
  bare.addComponent<fizzrun::FoamHeadBehavior>();
  runFrames(loop, 3);
  EXPECT_FALSE(foam.enabled) << "nothing fired yet";
  jet.Play();
  runFrames(loop, 1);
  EXPECT_TRUE(foam.enabled);
  // 0.5 s of spraying, then bubbles that live 0.5 s: shown until the last one is gone.
  runFrames(loop, 40);
  EXPECT_FALSE(jet.isPlaying);
  EXPECT_GT(jet.particleCount, 0);
  EXPECT_TRUE(foam.enabled) << "the last bubbles still rise";
  runFrames(loop, 30);
  EXPECT_EQ(jet.particleCount, 0);
  EXPECT_FALSE(foam.enabled);
  EXPECT_EQ(head.node().localPosition(), Vec3(0.0f, 9.0f, 0.0f)) << "the head stays";
  EXPECT_FALSE(bareFoam.enabled);
}

}  // namespace
}  // namespace fizzrun_test

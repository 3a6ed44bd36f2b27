// Shape gates, the player's shapes and shape walls on the game's own scene and templates: which
// objects count as a shape pick-up, what taking one does to the crowd, what a wall's verifier
// does to the count (once per wall, whatever reaches it), the slow-motion pass that brings the
// crowd back, and that balls hidden while the crowd is a shape never fly at the jump.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/data.h"
#include "data/layers.h"
#include "game_scene_support.h"
#include "pieces/shape_verifier_behavior.h"
#include "pieces/shape_wall_behavior.h"
#include "platform/content/assets.h"
#include "platform/content/template.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "platform/services/haptics.h"
#include "run/player_behavior.h"
#include "run/shape_behavior.h"

namespace fizzrun_test {
namespace {

using fizzrun::PlayerBehavior;
using fizzrun::ShapeBehavior;
using fizzrun::ShapeVerifierBehavior;
using fizzrun::GameDataTypes::GameState;
using platform::Vec3;

// The shape pick-ups' layer, the bit of it that DetectLayer holds.
constexpr int kShapePickupLayer = fizzrun::layers::ShapePickup.number;

class ShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.load(0);
    ASSERT_TRUE(game.until(GameState::MainMenu));
    // The menu: the player stands still on the start line while the crowd follows the count.
    platform::haptics().takeRecent();
  }
  PlayerBehavior& player() { return *PlayerBehavior::instance; }
  ShapeBehavior& shapes() { return *player().object().getComponent<ShapeBehavior>(); }
  Vec3 at() { return player().node().position(); }
  platform::Object& make(const std::string& name, Vec3 position) {
    const platform::Template* blueprint = platform::assets().find<platform::Template>(name);
    EXPECT_NE(blueprint, nullptr) << name;
    return game.loop().scene().instantiate(*blueprint, position, platform::kIdentity);
  }
  // A shape gate whose left side stands where the player is.
  platform::Object& gateAtPlayer() { return make("ShapeGate", at() + Vec3(1.5f, -0.5f, 0.0f)); }
  // A shape wall of this shape whose verifier stands where the player is.
  ShapeVerifierBehavior& wallAtPlayer(fizzrun::GameDataTypes::ShapeMode mode,
                                      platform::Object** made = nullptr) {
    platform::Object& wall = make("ShapeWall", at() + Vec3(0.0f, -0.5f, 0.0f));
    if (made) *made = &wall;
    // The wall is its own volume object, tagged with its shape.
    wall.setTag(std::string(platform::enumName(mode)));
    return *wall.getComponent<ShapeVerifierBehavior>();
  }
  platform::Object& shapeObject(const char* name) {
    return game.find("Player/" + std::string(name));
  }
  bool crowdHidden() {
    const platform::Node& slots = game.find("Player/Slots").node();
    const auto* ball = game.find("Player/Ball").getComponent<platform::MeshRenderer>();
    return player().areSlotsHidden && slots.localScale() == Vec3(0.0f) && !ball->enabled;
  }
  int activeShapes() {
    int n = 0;
    for (const char* s : {"Candix Cube", "Candix Circle", "Candix Triangle"})
      n += shapeObject(s).activeSelf() ? 1 : 0;
    return n;
  }
  std::int32_t& balls() { return data.PlayerData().playerBalls; }

  GameScene game;
  fizzrun::Data& data = game.data;
};

TEST_F(ShapeTest, OnlyALayerInTheMaskCountsAndLayer31NeverDoes) {
  platform::Object& o = game.loop().scene().createObject("Probe");
  for (int layer = 0; layer < 32; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    o.setLayer(layer);
    const auto bit = static_cast<std::int32_t>(std::uint32_t{1} << layer);
    // The bit is the sign bit on layer 31: the signed test never holds for it.
    EXPECT_EQ(ShapeBehavior::IsInLayerMask(o, bit), layer != 31);
    EXPECT_EQ(ShapeBehavior::IsInLayerMask(o, -1), layer != 31) << "every layer in the mask";
    EXPECT_FALSE(ShapeBehavior::IsInLayerMask(o, ~bit)) << "every layer but this one";
    EXPECT_FALSE(ShapeBehavior::IsInLayerMask(o, 0));
  }
  EXPECT_EQ(shapes().DetectLayer, 1 << kShapePickupLayer) << "the scene's pick-ups' layer only";
}

TEST_F(ShapeTest, TakingASideHidesTheCrowdShowsItsShapeAndLowersTheNumber) {
  balls() = 5;
  game.frames(3);
  platform::Object& gate = gateAtPlayer();
  platform::Object& left = *game.loop().scene().find(gate.name() + "/Left Side");
  ASSERT_EQ(left.tag(), "Cube");
  game.frames(1);
  EXPECT_TRUE(crowdHidden());
  EXPECT_TRUE(shapeObject("Candix Cube").activeSelf());
  EXPECT_EQ(activeShapes(), 1);
  EXPECT_FALSE(left.activeSelf()) << "the side taken cannot be taken again";
  EXPECT_FLOAT_EQ(game.find("Player/Count Canvas").node().localPosition().y, 0.1f);
  EXPECT_EQ(game.find("Player/Count Canvas").node().localPosition().z,
            shapes().candixNumberOrigPos.z);
  EXPECT_TRUE(shapes().isLockTime);
  EXPECT_TRUE(game.exists("Burst")) << "the burst of the change";
  const auto felt = platform::haptics().takeRecent();
  ASSERT_FALSE(felt.empty());
  EXPECT_EQ(felt.back().impact, platform::HapticImpact::Medium);
  EXPECT_EQ(balls(), 5) << "a shape costs nothing";
}

TEST_F(ShapeTest, ASecondSideWithinTheLockIsIgnoredAndOneAfterItTaken) {
  platform::Object& gate = gateAtPlayer();
  game.frames(1);
  ASSERT_TRUE(shapeObject("Candix Cube").activeSelf());
  // The other side of the same gate, a circle, comes over the player half a second later.
  game.frames(30);
  platform::Object& right = *game.loop().scene().find(gate.name() + "/Right Side");
  right.node().setPosition(at());
  game.frames(1);
  EXPECT_TRUE(shapeObject("Candix Cube").activeSelf()) << "ignored within the second";
  EXPECT_TRUE(right.activeSelf());
  // Out and in again once the second is over: now it counts.
  right.node().translate(Vec3(0.0f, 0.0f, 10.0f));
  game.frames(40);
  EXPECT_FALSE(shapes().isLockTime);
  right.node().setPosition(at());
  game.frames(1);
  EXPECT_TRUE(shapeObject("Candix Circle").activeSelf());
  EXPECT_EQ(activeShapes(), 1);
}

TEST_F(ShapeTest, AnObjectOutsideTheMaskPassesAndATagThatIsNoShapeShowsNone) {
  platform::Object& side = *game.loop().scene().find(gateAtPlayer().name() + "/Left Side");
  // The hazards' and gates' layer: the player meets it, but it is no pick-up.
  side.setLayer(fizzrun::layers::Pieces.number);
  game.frames(1);
  EXPECT_FALSE(crowdHidden());
  EXPECT_EQ(activeShapes(), 0);
  EXPECT_TRUE(side.activeSelf());
  // Back on the pick-ups' layer with a tag that names no shape.
  side.node().translate(Vec3(0.0f, 0.0f, 10.0f));
  game.frames(1);
  side.setLayer(kShapePickupLayer);
  side.setTag("Star");
  side.node().translate(Vec3(0.0f, 0.0f, -10.0f));
  game.frames(1);
  EXPECT_TRUE(crowdHidden());
  EXPECT_EQ(activeShapes(), 0);
  EXPECT_FALSE(side.activeSelf());
}

TEST_F(ShapeTest, AWallHalvesOnAMismatchOnceWhateverOfThePlayerReachesIt) {
  using Mode = fizzrun::GameDataTypes::ShapeMode;
  struct Case {
    const char* what;
    const char* shape;  // the side's tag; null for a player that took no shape
    Mode wall;
    std::int32_t before;
    std::int32_t after;
  };
  const Case cases[] = {
      {"a cube at a cube wall keeps the count", "Cube", Mode::Cube, 9, 9},
      {"a circle at a triangle wall halves 9 to 4", "Circle", Mode::Triangle, 9, 4},
      {"one ball halves to none", "Triangle", Mode::Circle, 1, 0},
      {"no shape at all loses nothing", nullptr, Mode::Cube, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    balls() = c.before;
    game.frames(2);
    platform::Object* gate = nullptr;
    if (c.shape) {
      gate = &gateAtPlayer();
      platform::Object& side = *game.loop().scene().find(gate->name() + "/Left Side");
      side.setTag(c.shape);
      game.frames(1);
      ASSERT_EQ(activeShapes(), 1);
    }
    platform::Object* wall = nullptr;
    ShapeVerifierBehavior& verifier = wallAtPlayer(c.wall, &wall);
    // The player's sphere and its shape reach the verifier in the same frame: one halving.
    game.frames(1);
    EXPECT_EQ(balls(), c.after);
    EXPECT_TRUE(verifier.hasPassed);
    EXPECT_EQ(platform::time().timeScale, 0.2f) << "the pass runs for a match too";
    EXPECT_FALSE(data.PlayerData().isShapeShrink) << "the signal lasts one frame";
    game.frames(60);
    EXPECT_EQ(balls(), c.after) << "staying inside changes nothing more";
    if (c.after == 0) {
      // The crowd follows the count in the menu: no balls keep no share, never a negative one.
      EXPECT_EQ(data.PlayerData().forceMult, 0.0f);
    }
    // The pass is over by now; the next case starts from no shape, no lock and no pieces.
    ASSERT_FALSE(crowdHidden());
    game.frames(30);
    ASSERT_FALSE(shapes().isLockTime);
    game.loop().scene().destroy(*wall);
    if (gate) game.loop().scene().destroy(*gate);
    game.frames(1);
  }
}

TEST_F(ShapeTest, NoBallsLeftAfterAWallFireTheFizzWithNoPowerAtTheDetonation) {
  data.GameStateData().currentState = GameState::Gameplay;
  data.PlayerData().speed = 0.0f;
  game.loop().scene().find(gateAtPlayer().name() + "/Left Side")->setTag("Circle");
  game.frames(1);
  wallAtPlayer(fizzrun::GameDataTypes::ShapeMode::Triangle);
  game.frames(2);
  ASSERT_EQ(balls(), 0);
  EXPECT_EQ(data.PlayerData().forceMult, 0.0f) << "the crowd's share";
  // The share at the detonation, (0 - 1) / (max - 1), would be negative.
  data.PlayerData().forceMult = 0.5f;
  data.GameStateData().currentState = GameState::Detonate;
  game.frames(1);
  EXPECT_EQ(data.GameStateData().currentState, GameState::LevelClear);
  EXPECT_EQ(data.PlayerData().forceMult, 0.0f);
}

TEST_F(ShapeTest, AShapeThatArrivesAfterThePassBeganIsStillComparedOnce) {
  balls() = 9;
  game.frames(2);
  ShapeVerifierBehavior& verifier = wallAtPlayer(fizzrun::GameDataTypes::ShapeMode::Triangle);
  game.frames(1);
  ASSERT_TRUE(verifier.hasPassed);
  EXPECT_FALSE(verifier.hasCompared);
  EXPECT_EQ(balls(), 9);
  // Taken inside the wall's volume: the cube shows up there a frame later.
  platform::Object& side = *game.loop().scene().find(gateAtPlayer().name() + "/Left Side");
  game.frames(2);
  EXPECT_FALSE(side.activeSelf());
  EXPECT_TRUE(verifier.hasCompared);
  EXPECT_EQ(balls(), 4);
  game.frames(10);
  EXPECT_EQ(balls(), 4);
}

TEST_F(ShapeTest, ThePassSlowsTimeThenBringsTheCrowdBackAndHandsTheSteeringBack) {
  balls() = 6;
  game.frames(2);
  platform::Object& side = *game.loop().scene().find(gateAtPlayer().name() + "/Left Side");
  game.frames(1);
  ASSERT_FALSE(side.activeSelf());
  player().isAutopilot = true;
  wallAtPlayer(fizzrun::GameDataTypes::ShapeMode::Cube);
  game.frames(1);
  ASSERT_EQ(platform::time().timeScale, 0.2f);
  // A tenth of a scaled second at a fifth of the speed is half a real second: 30 frames of 1/60.
  // The autopilot's release is scheduled in scaled time as well: its transition after 0.1 s.
  int slow = 1;
  while (platform::time().timeScale == 0.2f && slow < 100) {
    game.frames(1);
    ++slow;
  }
  EXPECT_NEAR(slow, 30, 1);
  EXPECT_TRUE(player().isAutopilot);
  EXPECT_TRUE(player().isAutopilotTransitioningOut);
  EXPECT_TRUE(crowdHidden());
  // 0.2 s later the autopilot is off; 0.5 s after the slow motion the crowd and the number are
  // back and the shape is gone.
  game.frames(13);
  EXPECT_FALSE(player().isAutopilot);
  EXPECT_FALSE(player().isAutopilotTransitioningOut);
  EXPECT_TRUE(crowdHidden());
  game.frames(18);
  EXPECT_FALSE(crowdHidden());
  EXPECT_EQ(activeShapes(), 0);
  EXPECT_EQ(game.find("Player/Count Canvas").node().localPosition(), shapes().candixNumberOrigPos);
}

TEST_F(ShapeTest, TheShapeShrinksAwayAtTheWallAndShowsWholeWhenTakenAgain) {
  platform::Object& side = *game.loop().scene().find(gateAtPlayer().name() + "/Left Side");
  game.frames(1);
  platform::Node& cube = shapeObject("Candix Cube").node();
  EXPECT_EQ(cube.localScale(), Vec3(1.0f));
  wallAtPlayer(fizzrun::GameDataTypes::ShapeMode::Cube);
  game.frames(1);
  game.frames(25);  // 0.1 s of the shrink at a fifth of the speed
  EXPECT_LT(cube.localScale().x, 1.2f);
  game.frames(20);  // past its 0.35 s
  EXPECT_NEAR(cube.localScale().x, 0.0f, 1e-4f);
  // After the pass a new gate shows the cube whole again.
  game.frames(40);
  side.setActive(true);
  side.node().translate(Vec3(0.0f, 0.0f, 20.0f));
  game.frames(1);
  side.node().translate(Vec3(0.0f, 0.0f, -20.0f));
  game.frames(2);
  ASSERT_TRUE(shapeObject("Candix Cube").activeSelf());
  EXPECT_NEAR(cube.localScale().x, 1.0f, 1e-4f);
}

TEST_F(ShapeTest, BallsHiddenWhileTheCrowdIsAShapeStayAtTheJump) {
  data.GameStateData().currentState = GameState::Gameplay;
  data.PlayerData().speed = 0.0f;  // the player stays where the pieces are put
  balls() = 9;
  game.frames(3);
  ASSERT_EQ(player().countCrowd().seated, 8);
  game.loop().scene().find(gateAtPlayer().name() + "/Left Side")->setTag("Circle");
  game.frames(1);
  wallAtPlayer(fizzrun::GameDataTypes::ShapeMode::Triangle);
  game.frames(2);
  ASSERT_EQ(balls(), 4);
  const PlayerBehavior::CrowdCounts before = player().countCrowd();
  ASSERT_EQ(before.seated, 3);
  ASSERT_EQ(before.hidden, 5);
  ASSERT_TRUE(crowdHidden());
  // The jump trigger right after the wall, while the crowd is still hidden: the five blown up
  // wait inside the container scaled to nothing, at the player, yet they never fly.
  game.find("Bomb Jump Trigger").node().setPosition(at());
  game.frames(2);
  ASSERT_EQ(data.GameStateData().currentState, GameState::Jump);
  const PlayerBehavior::CrowdCounts after = player().countCrowd();
  EXPECT_EQ(after.leaving, 3);
  EXPECT_EQ(after.hidden, 5);
}

}  // namespace
}  // namespace fizzrun_test

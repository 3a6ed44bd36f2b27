// Steady play allocates nothing, through the pieces too: once a first pass through a shape gate,
// a shape wall and a saw that cuts the crowd has made what they need (the effects' pools, the
// routines' frames, the logs' room), a second pass through the same pieces allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counting.h"
#include "game_scene_support.h"
#include "level/pickup_behavior.h"
#include "pieces/saw_blade_behavior.h"
#include "platform/content/assets.h"
#include "platform/content/template.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "run/player_behavior.h"

namespace fizzrun_test {
namespace {

using fizzrun::GameDataTypes::GameState;
using platform::Vec3;

constexpr float kRunSpeed = 8.0f;

platform::Object& make(platform::Scene& scene, const char* name, float z) {
  const platform::Template* blueprint = platform::assets().find<platform::Template>(name);
  EXPECT_NE(blueprint, nullptr) << name;
  return scene.instantiate(*blueprint, Vec3(0.0f, 0.0f, z), platform::kIdentity);
}

// A saw in the player's path, then a shape gate and a cube wall; whichever side the player takes
// is a cube, so the wall lets the crowd through as it is.
void placePieces(GameScene& game, float z) {
  platform::Scene& scene = game.loop().scene();
  make(scene, "SawBlade", z);
  platform::Object& gate = make(scene, "ShapeGate", z + 4.0f);
  for (const platform::Node* side : gate.node().children())
    if (side->object().compareTag("Circle")) side->object().setTag("Cube");
  make(scene, "ShapeWall", z + 8.0f);
}

float playerZ() { return fizzrun::PlayerBehavior::instance->node().position().z; }

TEST(PlayAllocationTest, ASecondPassThroughASawAShapeGateAndAWallAllocatesNothing) {
  if (!countsAllocations)
    GTEST_SKIP() << "counted through the sanitizer's allocation hooks: run the asan preset";
  GameScene game(3);
  game.load(0);
  ASSERT_TRUE(game.until(GameState::MainMenu));
  // The level's own gates keep the count, and its jump waits far away: only these pieces act.
  platform::Scene& scene = game.loop().scene();
  scene.find("Bomb Jump Trigger")->node().setPosition(Vec3(0.0f, 1.0f, 1.0e5f));
  scene.forEachObject([](platform::Object& o) {
    if (auto* gate = o.getComponent<fizzrun::PickupBehavior>()) gate->hasPickupbeenPickedup = true;
  });
  // Two rounds 50 apart: more than a crunch's and a burst's life lie between them.
  constexpr float kFirstRound = -130.0f, kSecondRound = -80.0f;
  placePieces(game, kFirstRound);
  placePieces(game, kSecondRound);
  game.frames(1);
  // The saws stand on a side once set up: both into the middle, where the player runs.
  scene.forEachObject([](platform::Object& o) {
    if (o.getComponent<fizzrun::SawBladeBehavior>()) {
      Vec3 p = o.node().localPosition();
      p.x = 0.0f;
      o.node().setLocalPosition(p);
    }
  });
  fizzrun::Data& data = game.data;
  data.GameStateData().currentState = GameState::Gameplay;
  data.PlayerData().playerBalls = 60;
  game.frames(30);
  data.PlayerData().speed = kRunSpeed;

  // Whether the player was a cube and the wall slowed the game on the way.
  const platform::Object& cube = game.find("Player/Candix Cube");
  bool wasCube = false, slowed = false;
  const auto runTo = [&](float z) {
    wasCube = slowed = false;
    for (int i = 0; i < 1200 && playerZ() < z; ++i) {
      game.frames(1);
      wasCube = wasCube || cube.activeSelf();
      slowed = slowed || platform::time().timeScale < 1.0f;
    }
    return playerZ() >= z;
  };
  // The first round, and time for its effects to go back.
  const std::int32_t before = data.PlayerData().playerBalls;
  ASSERT_TRUE(runTo(kSecondRound - 20.0f));
  const std::int32_t afterFirst = data.PlayerData().playerBalls;
  EXPECT_LT(afterFirst, before) << "the saw cut the crowd";
  EXPECT_TRUE(wasCube && slowed) << "the gate made the player a cube, and the wall slowed the game";

  AllocationCount allocations;
  ASSERT_TRUE(allocations.installed());
  ASSERT_TRUE(runTo(kSecondRound + 20.0f));
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_LT(data.PlayerData().playerBalls, afterFirst) << "the second saw cut it again";
  EXPECT_TRUE(wasCube && slowed);
  EXPECT_FALSE(fizzrun::PlayerBehavior::instance->areSlotsHidden) << "the crowd is back";
}

}  // namespace
}  // namespace fizzrun_test

// What stands at the goal end stands on something that reaches the ground: the road ends in the air
// above the ground, so the bottle past it needs its stand, and the multiplier signs their mast.
#include <gtest/gtest.h>

#include <string>

#include "flow/game_state_manager.h"
#include "game_scene_support.h"
#include "platform/scene/node.h"

namespace fizzrun_test {
namespace {

using fizzrun::GameDataTypes::GameState;
using platform::Vec3;

// World bounds of a primitive renderer's node, unrotated: a Box is 1 across, a Cylinder 1 across
// and 2 tall.
struct Bounds {
  Vec3 min;
  Vec3 max;
};
Bounds BoxBounds(const platform::Node& n) {
  const Vec3 half = n.worldScale() * 0.5f;
  return {n.position() - half, n.position() + half};
}
Bounds CylinderBounds(const platform::Node& n) {
  const Vec3 s = n.worldScale();
  const Vec3 half(s.x * 0.5f, s.y, s.z * 0.5f);
  return {n.position() - half, n.position() + half};
}

constexpr float kEps = 1e-3f;

TEST(GoalFooting, TheBottleStandsOnTheRoadsEndAndTheSignsOnAMastBothReachingTheGround) {
  GameScene game;
  game.load(0);
  ASSERT_TRUE(game.until(GameState::MainMenu));
  game.find("GameStateManager").getComponent<fizzrun::GameStateManager>()->playGame();
  // At the jump the bottle has come down to its resting place.
  ASSERT_TRUE(game.until(GameState::Jump, 4000));

  const float ground = game.find("LevelManager/Meadow/Ground").node().position().y;
  const Bounds road = BoxBounds(game.find("Track/Road 19").node());
  const Bounds bottle = CylinderBounds(game.find("Cola Bottle/Cola/Body").node());
  const Bounds stand = BoxBounds(game.find("Bottle Stand").node());
  ASSERT_GT(road.min.y, ground + 1.0f) << "the road no longer ends above the ground";
  ASSERT_GT(bottle.min.z, road.max.z) << "the bottle no longer stands past the road's end";

  // The stand reaches the ground, carries the bottle's base (neither below it nor burying it),
  // spans its footprint and meets the road's end.
  EXPECT_LE(stand.min.y, ground + kEps);
  EXPECT_GE(stand.max.y, bottle.min.y - kEps);
  EXPECT_LE(stand.max.y, bottle.min.y + 0.5f);
  EXPECT_LE(stand.min.x, bottle.min.x);
  EXPECT_GE(stand.max.x, bottle.max.x);
  EXPECT_LE(stand.min.z, road.max.z + kEps);
  EXPECT_GE(stand.max.z, bottle.max.z);

  // The mast stands on the ground behind the signs' column, up to the highest sign.
  const Bounds mast = CylinderBounds(game.find("Goal Sign Mast").node());
  EXPECT_LE(mast.min.y, ground + kEps);
  for (const char* zone : {"1", "2", "3", "4", "5"}) {
    SCOPED_TRACE(zone);
    const Vec3 sign = game.find(std::string("Goal Zones/") + zone + "/Sign").node().position();
    EXPECT_GE(mast.max.y, sign.y);
    EXPECT_LE(mast.min.x, sign.x);
    EXPECT_GE(mast.max.x, sign.x);
    EXPECT_GT(mast.min.z, sign.z) << "the mast stands in front of the sign";
    EXPECT_LT(mast.min.z, sign.z + 1.0f);
  }
}

}  // namespace
}  // namespace fizzrun_test

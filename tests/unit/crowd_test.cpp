// The crowd of follower balls on a small scene (tests/fixtures/content/crowd): six slots, a
// level whose gates reach 11 balls, a jump trigger at z = 10 and the jump target at (0, 5, 30).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content_support.h"
#include "data/data.h"
#include "flow/game_state_manager.h"
#include "game/game_components.h"
#include "level/level_behvaior.h"
#include "loop_support.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "run/follower_behavior.h"
#include "run/player_behavior.h"

namespace {

using fizzrun::FollowerBehavior;
using fizzrun::PlayerBehavior;
using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::MintVariants;
using fizzrun_test::kFrame;
using platform::Object;
using platform::Vec3;

const std::string kCrowdFixture = std::string(FIZZRUN_TEST_FIXTURES) + "/content/crowd";

struct CrowdTest : ::testing::Test {
  void SetUp() override {
    platform::log::setEcho(false);
    platform::registerPlatformComponents();
    fizzrun::registerGameComponents();
    platform::seedRandom(7);
    data.GameStateData().currentState = GameState::MainMenu;
    data.CoinData().enabledMint = MintVariants::Mint;
    content = std::make_unique<platform::ContentLoader>(kCrowdFixture);
    loop = std::make_unique<platform::FrameLoop>();
    platform::physics().install(*loop);
    content->attach(loop->scene());
    loop->scene().load();
    frames(1);
    ASSERT_NE(PlayerBehavior::instance, nullptr);
  }
  void TearDown() override {
    loop.reset();
    content.reset();
    platform::physics().setLayerMatrix(platform::LayerMatrix());
    platform::log::setEcho(true);
  }

  void frames(int n) { fizzrun_test::runFrames(*loop, n); }
  // The count as a gate would set it, then the frame whose late step follows it and the next,
  // in which the new followers take their seats.
  void setCount(int balls) {
    data.PlayerData().playerBalls = balls;
    frames(2);
  }
  PlayerBehavior& player() { return *PlayerBehavior::instance; }
  FollowerBehavior* follower(int i) { return player().lilBombs[static_cast<std::size_t>(i)].get(); }
  Object& slot(int i) { return *loop->scene().find("Player/Slots/slot" + std::to_string(i)); }
  platform::Node& slots() { return loop->scene().find("Player/Slots")->node(); }
  int followersMade() {
    int made = 0;
    for (const auto& f : player().lilBombs) made += f ? 1 : 0;
    return made;
  }
  float forceMult() { return data.PlayerData().forceMult; }

  fizzrun::Data data;
  std::unique_ptr<platform::ContentLoader> content;
  std::unique_ptr<platform::FrameLoop> loop;
};

TEST_F(CrowdTest, TheCrowdFollowsTheCountUpAndDown) {
  struct Step {
    int balls;
    int seated;
    int hidden;
    int slotsTaken;
    bool pulse;
    float forceMult;  // the share of the 11 reachable balls: (n - 1) / 10, 0.02 for one, at least 0
  };
  const std::vector<Step> steps = {
      {4, 3, 0, 3, true, 0.3f},    // followers 1, 2, 3 made and seated in slots 0, 1, 2
      {2, 1, 2, 1, false, 0.1f},   // 2 and 3 blow up, 1 stays
      {1, 0, 3, 0, false, 0.02f},  // only 1 blows up
      // From one ball nothing is left to blow up; no balls keep no share, never a negative one.
      {0, 0, 3, 0, false, 0.0f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("balls " + std::to_string(s.balls));
    data.PlayerData().playerBalls = s.balls;
    frames(2);
    EXPECT_EQ(slots().localScale().x > 1.0f, s.pulse);
    const PlayerBehavior::CrowdCounts c = player().countCrowd();
    EXPECT_EQ(c.seated, s.seated);
    EXPECT_EQ(c.hidden, s.hidden);
    EXPECT_EQ(c.slotsTaken, s.slotsTaken);
    EXPECT_NEAR(forceMult(), s.forceMult, 1e-6f);
    EXPECT_EQ(player().lastAmountOfBombs, s.balls);
    frames(15);  // the pulse is over
  }
  EXPECT_EQ(followersMade(), 3) << "hidden followers are kept, never destroyed by the crowd";
  EXPECT_EQ(player().lilBombs[0].get(), nullptr) << "element 0 is never used";
}

// The balls the level's gates can reach (11, the player among them) are made at the load and
// wait unseen; a crowd that grows takes them, and only a count past them builds more.
TEST_F(CrowdTest, TheBallsTheLevelReachesAreMadeAtTheLoadAndTheCrowdTakesThem) {
  const auto inScene = [this](bool active) {
    int n = 0;
    loop->scene().forEachObject([&](Object& o) {
      if (o.getComponent<FollowerBehavior>() && o.activeSelf() == active) ++n;
    });
    return n;
  };
  frames(1);
  EXPECT_EQ(inScene(false), 10);
  EXPECT_EQ(inScene(true), 0);
  EXPECT_EQ(followersMade(), 0);
  setCount(4);
  EXPECT_EQ(inScene(false) + inScene(true), 10) << "three taken, none built";
  EXPECT_EQ(followersMade(), 3);
  EXPECT_EQ(player().countCrowd().seated, 3);
  setCount(14);
  EXPECT_EQ(inScene(false) + inScene(true), 13) << "ten taken, three built past them";
  EXPECT_EQ(player().countCrowd().seated, 13);
}

TEST_F(CrowdTest, NewFollowersTakeTheFirstFreeSlotsAndPulseTheContainerOnce) {
  setCount(4);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(follower(i)->node().parent(), &slot(i - 1).node()) << "follower " << i;
    EXPECT_EQ(follower(i)->node().localPosition(), Vec3(0.0f));
    EXPECT_TRUE(follower(i)->isSeated());
  }
  EXPECT_EQ(slot(3).tag(), "free");
  // The pulse: 1.4 times the resting scale after a tenth of a second, back to rest after 0.2 s.
  EXPECT_GT(slots().localScale().x, 1.0f);
  frames(12);
  EXPECT_EQ(slots().localScale(), Vec3(1.0f));
  EXPECT_FALSE(player().isRoutineRunning("Ebb"));
}

TEST_F(CrowdTest, APulseStartedDuringAnotherEndsAtRest) {
  data.PlayerData().playerBalls = 2;
  frames(4);
  data.PlayerData().playerBalls = 3;
  frames(30);
  EXPECT_EQ(slots().localScale(), Vec3(1.0f));
}

TEST_F(CrowdTest, ChangesDuringTheJumpAndTheWaitAreNotFollowed) {
  setCount(3);
  for (GameState state : {GameState::Jump, GameState::Wait}) {
    SCOPED_TRACE(static_cast<int>(state));
    data.GameStateData().currentState = state;
    const float kept = forceMult();
    data.PlayerData().playerBalls = 6;
    frames(2);
    EXPECT_EQ(player().countCrowd().seated, 2);
    EXPECT_EQ(forceMult(), kept);
    EXPECT_EQ(player().lastAmountOfBombs, 3);
    data.PlayerData().playerBalls = 3;
  }
  // Back in play, a change is followed again.
  data.GameStateData().currentState = GameState::MainMenu;
  setCount(5);
  EXPECT_EQ(player().countCrowd().seated, 4);
}

TEST_F(CrowdTest, WhenEverySlotIsTakenNewFollowersShareFromSlotZeroOn) {
  setCount(7);  // six followers fill the six slots
  EXPECT_EQ(player().countCrowd().slotsTaken, 6);
  setCount(8);
  EXPECT_EQ(follower(7)->node().parent(), &slot(0).node());
  EXPECT_EQ(slot(0).node().childCount(), 2);
  setCount(9);
  EXPECT_EQ(follower(8)->node().parent(), &slot(1).node());
  EXPECT_EQ(player().countCrowd().seated, 8);
}

TEST_F(CrowdTest, AReusedFollowerKeepsItsDropPoint) {
  setCount(3);
  FollowerBehavior* second = follower(2);
  const Vec3 target = second->bombtarget;
  // Scattered within 0.25 of the jump target along x and z, at its height.
  EXPECT_NEAR(target.x, 0.0f, 0.25f);
  EXPECT_EQ(target.y, 5.0f);
  EXPECT_NEAR(target.z, 30.0f, 0.25f);
  EXPECT_NE(follower(1)->bombtarget, target);
  setCount(1);
  setCount(3);
  EXPECT_EQ(follower(2), second);
  EXPECT_EQ(second->bombtarget, target);
  EXPECT_TRUE(second->isSeated());
}

TEST_F(CrowdTest, ATenfoldCountDeploysEveryNewFollowerInOneFrame) {
  data.PlayerData().playerBalls = 10;
  frames(1);
  EXPECT_EQ(followersMade(), 9);
  EXPECT_EQ(player().countCrowd().hidden, 9) << "parked until their deployment resumes";
  frames(1);
  EXPECT_EQ(player().countCrowd().seated, 9);
  EXPECT_NEAR(forceMult(), 0.9f, 1e-6f);
}

TEST_F(CrowdTest, ACountAbove750ShowsAFullCrowdAndKeepsTheCount) {
  setCount(1000);
  EXPECT_EQ(data.PlayerData().playerBalls, 1000);
  EXPECT_EQ(followersMade(), 749);
  EXPECT_EQ(player().countCrowd().seated, 749);
  EXPECT_NEAR(forceMult(), 99.9f, 1e-3f);
  setCount(900);  // still above the pool: nobody blows up
  EXPECT_EQ(player().countCrowd().seated, 749);
  setCount(700);
  EXPECT_EQ(player().countCrowd().seated, 699);
}

TEST_F(CrowdTest, ALevelReachingFewerThanTwoBallsMeasuresTheShareAgainstOne) {
  loop->scene().find("Level")->getComponent<fizzrun::LevelBehvaior>()->maxPossibleBalls = 1;
  setCount(3);
  EXPECT_EQ(forceMult(), 2.0f);
  EXPECT_TRUE(std::isfinite(forceMult()));
}

TEST_F(CrowdTest, ASkinChangeRecoloursSeatedAndHiddenFollowersAlike) {
  setCount(4);
  setCount(2);  // followers 2 and 3 hidden
  const platform::Material& shared =
      follower(1)->stuff->getComponent<platform::MeshRenderer>()->material();
  EXPECT_EQ(shared.color, platform::Color(1, 0.3f, 0.5f, 1));
  data.CoinData().enabledMint = MintVariants::Orange;
  fizzrun::GameStateManager::mintChangedEvent().invoke(MintVariants::Orange);
  for (int i = 1; i <= 3; ++i) {
    const platform::Material& m =
        follower(i)->stuff->getComponent<platform::MeshRenderer>()->material();
    EXPECT_EQ(&m, &shared) << "follower " << i;
    EXPECT_EQ(m.color, platform::Color(1, 0.55f, 0.1f, 1)) << "follower " << i;
  }
  // A follower made later shows the colour from its first visible frame.
  setCount(5);
  EXPECT_EQ(follower(4)->stuff->getComponent<platform::MeshRenderer>()->material().color,
            platform::Color(1, 0.55f, 0.1f, 1));
}

TEST_F(CrowdTest, AtTheJumpSeatedFollowersFlyAndDropWhileHiddenOnesStay) {
  setCount(4);
  setCount(3);  // follower 3 hidden
  data.GameStateData().currentState = GameState::Gameplay;
  // The player runs 6 units a second towards the trigger at z = 10.
  for (int i = 0; i < 200 && !follower(1)->isLeaving(); ++i) frames(1);
  ASSERT_TRUE(follower(1)->isLeaving());
  ASSERT_TRUE(follower(2)->isLeaving());
  EXPECT_FALSE(follower(3)->isLeaving());
  EXPECT_EQ(follower(1)->node().parent(), nullptr);
  EXPECT_EQ(player().countCrowd().slotsTaken, 2) << "leaving balls do not free their slots";

  // 16 units a second in a straight line towards its drop point.
  FollowerBehavior& f = *follower(1);
  const Vec3 target = f.bombtarget;
  const float before = platform::distance(f.node().position(), target);
  frames(10);
  EXPECT_NEAR(before - platform::distance(f.node().position(), target), 16.0f * 10 * kFrame, 1e-3f);
  // Arrival, then the drop of 6 units at 3 a second; then the ball is gone.
  while (platform::distance(f.node().position(), target) >= 0.1f) frames(1);
  const Vec3 arrived = f.node().position();
  frames(10);
  EXPECT_NEAR(f.node().position().y, arrived.y - 6.0f * 3.0f * 10 * kFrame, 1e-3f);
  frames(20);
  EXPECT_EQ(follower(1), nullptr);
  EXPECT_EQ(follower(2), nullptr);
  ASSERT_NE(follower(3), nullptr);
  EXPECT_FALSE(follower(3)->isLeaving());
  EXPECT_LT(follower(3)->node().position().y, -1000.0f) << "parked far away, moving with its slot";
}

TEST_F(CrowdTest, FallNowDropsABallAndKeepsAtLeastTwo) {
  struct Case {
    int balls;
    int after;
  };
  for (const Case c : {Case{2, 2}, Case{3, 2}}) {
    SCOPED_TRACE(c.balls);
    setCount(c.balls);
    FollowerBehavior& f = *follower(1);
    platform::Node* seat = f.node().parent();
    f.FallNow();
    EXPECT_EQ(data.PlayerData().playerBalls, c.after);
    EXPECT_EQ(f.node().parent(), nullptr);
    EXPECT_EQ(seat->object().tag(), "free");
    EXPECT_TRUE(f.isLeaving());
    frames(30);
    EXPECT_EQ(follower(1), nullptr) << "destroyed at the end of its drop";
    setCount(1);
  }
}

TEST_F(CrowdTest, FallNowFromASharedSlotLeavesItTaken) {
  setCount(7);
  setCount(2);  // followers 2..6 hidden; slot 0 holds follower 1 alone
  setCount(8);  // followers 2..6 back in slots 1..5, follower 7 shares slot 0 with follower 1
  ASSERT_EQ(follower(7)->node().parent(), &slot(0).node());
  follower(7)->FallNow();
  EXPECT_EQ(slot(0).tag(), "taken");
  EXPECT_EQ(follower(1)->node().parent(), &slot(0).node());
}

TEST_F(CrowdTest, FallNowOnAParkedFollowerChangesNothing) {
  data.PlayerData().playerBalls = 3;
  frames(1);  // made and parked, not seated yet
  FollowerBehavior& f = *follower(1);
  f.node().setParent(nullptr);
  f.FallNow();
  EXPECT_FALSE(f.isLeaving());
  EXPECT_EQ(data.PlayerData().playerBalls, 3);
}

TEST_F(CrowdTest, AHiddenCrowdStillFollowsTheCountFarAwayAndWithoutAPulse) {
  setCount(4);
  frames(2);  // mid-pulse
  player().HideSlots();
  EXPECT_EQ(slots().localScale(), Vec3(0.0f));
  EXPECT_FALSE(loop->scene().find("Player/Ball")->getComponent<platform::MeshRenderer>()->enabled);
  frames(20);
  EXPECT_EQ(slots().localScale(), Vec3(0.0f)) << "the pulse in progress does not show the crowd";
  setCount(2);  // blown up inside a container scaled to nothing
  setCount(3);
  EXPECT_FALSE(player().isRoutineRunning("Ebb"));
  for (int i = 1; i <= 3; ++i) {
    const Vec3 p = follower(i)->node().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
  }
  player().ShowSlots();
  EXPECT_EQ(slots().localScale(), Vec3(1.0f));
  EXPECT_LT(follower(3)->node().position().y, -1000.0f) << "hidden again far away";
  EXPECT_EQ(player().countCrowd().seated, 2);
}

TEST_F(CrowdTest, TheTimedDeactivateHidesAfterItsDelay) {
  setCount(2);
  follower(1)->Deactivate(0.5f);
  frames(20);
  EXPECT_TRUE(follower(1)->isSeated());
  frames(15);
  EXPECT_FALSE(follower(1)->isSeated());
  follower(1)->Deletus();
  frames(1);
  EXPECT_EQ(follower(1), nullptr);
  setCount(3);  // follower 1 is not needed again until the count passes 1 anew
  EXPECT_EQ(follower(1), nullptr);
  setCount(1);
  setCount(3);  // an emptied element of the pool is made again
  EXPECT_NE(follower(1), nullptr);
}

TEST(CrowdContent, APlayerWithoutSlotsStopsLoadingWithOneLine) {
  fizzrun::registerGameComponents();
  fizzrun_test::TempFolder dir("crowd", "noslots");
  dir.write("project.json", R"({"scenes": ["scenes/game.json"]})");
  dir.write("scenes/game.json", R"({"objects": [{"id": "player", "name": "Player",
      "components": [{"type": "PlayerBehavior", "speed": 9, "playerSlots": []}]}]})");
  const std::string error = fizzrun_test::loadError(dir.path());
  EXPECT_NE(error.find("object \"Player\", PlayerBehavior.playerSlots: a player needs at least"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace

// The candy dispensers on the game's own scene: the opening from a scene load to the main menu,
// the pour on every rise of the count in a run, the replay from the state None, and the skins.
#include <gtest/gtest.h>

#include <string>

#include "flow/game_state_manager.h"
#include "game_scene_support.h"
#include "platform/scene/node.h"
#include "run/camera_behavior.h"
#include "run/mint_droppers_behavior.h"
#include "run/pellix_behavior.h"
#include "run/player_behavior.h"

namespace {

using fizzrun::CameraBehavior;
using fizzrun::GameStateManager;
using fizzrun::MintDroppersBehavior;
using fizzrun::PellixBehavior;
using fizzrun::PlayerBehavior;
using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::MintVariants;
using platform::Vec3;

bool sameRotation(const platform::Quat& a, const platform::Quat& b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

struct DispenserTest : ::testing::Test {
  void SetUp() override {
    game.load(0);
    ASSERT_NE(MintDroppersBehavior::instance, nullptr);
  }

  GameState state() { return game.data.GameStateData().currentState; }
  bool until(GameState s) { return game.until(s); }
  platform::Node& player() { return game.find("Player").node(); }
  PellixBehavior& right() { return *MintDroppersBehavior::instance->rightMints; }
  PellixBehavior& left() { return *MintDroppersBehavior::instance->leftMints; }
  bool atRest(PellixBehavior& d) {
    return sameRotation(d.node().localRotation(), d.initPellixLocalRot);
  }
  bool seated() { return player().parent() == &*right().playerSlot; }
  bool startShown() { return game.find("Start").activeSelf(); }
  void setBalls(int n) { game.data.PlayerData().playerBalls = n; }

  fizzrun_test::GameScene game;
};

TEST_F(DispenserTest, TheOpeningTipsThePlayerOutOntoTheStartLineAndOpensTheMenu) {
  const Vec3 start(0.0f, 0.5f, -140.0f);
  // Seated at half size, the start button hidden, while the loading cover shows.
  EXPECT_TRUE(seated());
  EXPECT_EQ(player().localScale(), Vec3(0.5f));
  EXPECT_FALSE(startShown());
  EXPECT_EQ(state(), GameState::None);
  platform::Object& cover = game.find("Loading Cover");
  while (cover.activeInHierarchy()) {
    EXPECT_TRUE(atRest(right()));
    game.frames(1);
  }
  // The tilt starts in the frame that finds the cover gone; the player rides along.
  game.frames(3);
  EXPECT_FALSE(atRest(right()));
  EXPECT_TRUE(seated());
  // Released at the end of the tilt, it glides and grows to full size...
  while (seated()) game.frames(1);
  EXPECT_TRUE(sameRotation(right().node().localRotation(), right().origPellixLocalRot));
  const float released = player().localScale().x;
  game.frames(5);
  EXPECT_GT(player().localScale().x, released);
  EXPECT_LT(player().localScale().x, 1.0f);
  // ...and stands exactly on the start line before the dispenser tips back.
  ASSERT_TRUE(until(GameState::MainMenu));
  EXPECT_EQ(player().position(), start);
  EXPECT_EQ(player().localScale(), Vec3(1.0f));
  EXPECT_TRUE(atRest(right()));
  EXPECT_TRUE(startShown());
  EXPECT_EQ(PlayerBehavior::instance->origPos, start);
}

TEST_F(DispenserTest, EveryRiseOfTheCountInARunPoursOnThePlayersSide) {
  ASSERT_TRUE(until(GameState::MainMenu));
  // A rise in the menu pours nothing yet...
  setBalls(7);
  game.frames(5);
  EXPECT_TRUE(atRest(right()));
  EXPECT_EQ(MintDroppersBehavior::instance->lastAmountOfBombs, 1);
  // ...but in the first late step of the run, with the player at x = 0: the right one.
  game.data.GameStateData().currentState = GameState::Gameplay;
  game.frames(3);
  EXPECT_FALSE(atRest(right()));
  EXPECT_TRUE(atRest(left()));
  EXPECT_EQ(MintDroppersBehavior::instance->lastAmountOfBombs, 7);
  // A second rise restarts the pour: the dispenser snaps back to rest and tips out again.
  setBalls(9);
  game.frames(1);
  EXPECT_TRUE(atRest(right()));
  game.frames(2);
  EXPECT_FALSE(atRest(right()));
  // A fall pours nothing; a rise left of the middle pours on the left.
  game.frames(120);
  ASSERT_TRUE(atRest(right()));
  setBalls(4);
  game.frames(3);
  EXPECT_TRUE(atRest(right()));
  EXPECT_TRUE(atRest(left()));
  const Vec3 p = player().position();
  player().setPosition(Vec3(-1.0f, p.y, p.z));
  setBalls(6);
  game.frames(3);
  EXPECT_FALSE(atRest(left()));
  EXPECT_TRUE(atRest(right()));
}

TEST_F(DispenserTest, TheRigFollowsTheCameraAndMovesAsideOutOfTheRunsView) {
  ASSERT_NE(CameraBehavior::instance, nullptr);
  platform::Node& camera = CameraBehavior::instance->node();
  MintDroppersBehavior& rig = *MintDroppersBehavior::instance;
  const Vec3 aside = rig.runAside;
  ASSERT_GT(aside.y, 5.0f) << "the game's rig moves up, above the run's view";
  ASSERT_TRUE(until(GameState::MainMenu));
  // In the menu it stands where the camera is, for the opening to be seen.
  EXPECT_EQ(rig.node().position(), camera.position());
  const float menuZ = camera.position().z;
  game.data.GameStateData().currentState = GameState::Gameplay;
  // Once the run starts it eases aside, a little further every frame, with the camera.
  float lastShare = 0.0f;
  const int frames = static_cast<int>(60.0f / rig.asideSpeed) + 2;
  for (int i = 0; i < frames; ++i) {
    game.frames(1);
    const Vec3 off = rig.node().position() - camera.position();
    const float share = off.y / aside.y;
    EXPECT_NEAR(off.x, 0.0f, 1e-4f) << "frame " << i;
    EXPECT_NEAR(off.z, aside.z * share, 1e-3f) << "frame " << i;
    EXPECT_GE(share, lastShare) << "frame " << i;
    lastShare = share;
  }
  EXPECT_NEAR(lastShare, 1.0f, 1e-5f);
  EXPECT_GT(camera.position().z, menuZ + 1.0f) << "the camera has moved with the run";
  // Past the run the camera leaves for the jump view and the rig stays behind.
  const Vec3 left = rig.node().position();
  game.data.GameStateData().currentState = GameState::Jump;
  game.frames(20);
  EXPECT_EQ(rig.node().position(), left);
  EXPECT_NE(camera.position(), left);
  // A replayed opening brings it back to the camera.
  GameStateManager::instance->SetState(GameState::None);
  game.frames(2);
  EXPECT_EQ(rig.node().position(), camera.position());
}

TEST_F(DispenserTest, TheStateNoneReplaysTheOpening) {
  ASSERT_TRUE(until(GameState::MainMenu));
  GameStateManager::instance->SetState(GameState::None);
  EXPECT_TRUE(seated());
  EXPECT_FALSE(startShown());
  EXPECT_EQ(player().localScale(), Vec3(0.5f));
  // The cover is long gone: the opening plays straight through.
  ASSERT_TRUE(until(GameState::MainMenu));
  EXPECT_EQ(player().position(), Vec3(0.0f, 0.5f, -140.0f));
  EXPECT_TRUE(startShown());
}

TEST_F(DispenserTest, EachDispenserShowsTheCandySkin) {
  for (PellixBehavior* d : {&right(), &left()}) {
    GameStateManager::mintChangedEvent().invoke(static_cast<MintVariants>(3));
    platform::Node& skins = *d->skinsContainer;
    ASSERT_EQ(skins.childCount(), 9);
    for (int i = 0; i < skins.childCount(); ++i)
      EXPECT_EQ(skins.child(i)->object().activeSelf(), i == 2) << "child " << i;
  }
}

// A scene without a loading cover: nothing to wait for, so the opening begins at once.
TEST(DispenserWithoutCover, TheOpeningBeginsAtOnce) {
  platform::log::setEcho(false);
  fizzrun::registerGameComponents();
  fizzrun::Data data;
  data.GameStateData().currentState = GameState::None;
  platform::FrameLoop loop;
  platform::Scene& scene = loop.scene();
  platform::Object& player = scene.createObject("Player");
  player.node().setPosition(Vec3(0.0f, 0.5f, -10.0f));
  platform::Object& dispenser = scene.createObject("Dispenser");
  dispenser.node().setPosition(Vec3(2.0f, 4.0f, -12.0f));
  platform::Object& seat = scene.createObject("Seat");
  seat.node().setParent(&dispenser.node(), false);
  PellixBehavior& pellix = dispenser.addComponent<PellixBehavior>();
  pellix.player = &player;
  pellix.playerSlot = &seat;
  pellix.isRight = true;
  // Each phase takes two frames.
  pellix.pellixRotSpeedInitDeploy = 1.0f / (2.0f * fizzrun_test::kFrame);
  pellix.playerMoveSpeed = pellix.pellixRotSpeedInitDeploy;
  fizzrun_test::runFrames(loop, 1);
  EXPECT_EQ(player.node().parent(), &seat.node());
  fizzrun_test::runFrames(loop, 2);
  EXPECT_FALSE(sameRotation(dispenser.node().localRotation(), pellix.initPellixLocalRot));
  fizzrun_test::runFrames(loop, 10);
  EXPECT_EQ(data.GameStateData().currentState, GameState::MainMenu);
  EXPECT_EQ(player.node().parent(), nullptr);
  EXPECT_EQ(player.node().position(), Vec3(0.0f, 0.5f, -10.0f));
  data.GameStateData().currentState = GameState::None;
  platform::log::setEcho(true);
}

}  // namespace

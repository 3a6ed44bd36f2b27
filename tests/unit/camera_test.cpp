// The game camera on the game's own scene: its start-up place, the follow, the jump and bomb
// views, the main menu's rotation, and the vertical field of view for every screen shape.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_scene_support.h"
#include "platform/display/display.h"
#include "platform/scene/node.h"
#include "run/camera_behavior.h"
#include "run/player_behavior.h"
#include "run/true_horizontal_fov.h"

namespace {

using fizzrun::CameraBehavior;
using fizzrun::TrueHorizontalFOV;
using fizzrun::GameDataTypes::GameState;
using platform::Vec3;

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, whichever sign the quaternion has.
void expectSameRotation(const platform::Quat& a, const platform::Quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct GameCameraTest : ::testing::Test {
  void SetUp() override {
    platform::setDisplay(platform::plainDisplay(540, 960));
    game.load(0);
    ASSERT_NE(CameraBehavior::instance, nullptr);
    // The opening from the dispenser brings the scene into the menu.
    ASSERT_TRUE(game.until(GameState::MainMenu));
  }
  void TearDown() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }

  platform::Node& camera() { return game.find("Main Camera").node(); }
  platform::Node& player() { return game.find("Player").node(); }
  void setState(GameState s) { game.data.GameStateData().currentState = s; }

  fizzrun_test::GameScene game;
};

TEST_F(GameCameraTest, StartsAtItsAuthoredDistanceFromTheStartLine) {
  // Authored at z -9 with the player at 0; the level's start line moved both by 140.
  expectNear(camera().position(), Vec3(0.0f, 7.5f, -149.0f));
  expectNear(player().position(), Vec3(0.0f, 0.5f, -140.0f));
}

TEST_F(GameCameraTest, FollowsTheRunAndOnlyAFractionOfTheSidewaysMoves) {
  setState(GameState::Gameplay);
  game.frames(1);  // the offset is taken with the player in the middle
  const float dz = camera().position().z - player().position().z;
  Vec3 p = player().position();
  player().setPosition(Vec3(3.0f, p.y, p.z));
  game.frames(30);
  // 3 units right put the camera 3 / 7.5 right; the height stays, the distance along z too.
  EXPECT_NEAR(camera().position().x, 0.4f, 1e-4f);
  EXPECT_NEAR(camera().position().y, 7.5f, 1e-4f);
  EXPECT_NEAR(camera().position().z - player().position().z, dz, 1e-3f);
  EXPECT_GT(player().position().z, -140.0f);
}

TEST_F(GameCameraTest, TheJumpViewIsReachedAndKeptThroughWaitAndPreDet) {
  const platform::Node& jumpCam = game.find("Jump Cam").node();
  // The player glides without end, so the states that follow are the ones this test sets.
  game.find("Player").getComponent<fizzrun::PlayerBehavior>()->jumpSpeed = 0.0f;
  setState(GameState::Jump);
  game.frames(70);  // 1 / camLerpSpeed 1.2 is 50 frames
  expectNear(camera().position(), jumpCam.position());
  expectSameRotation(camera().rotation(), jumpCam.rotation());
  const Vec3 reached = camera().position();
  setState(GameState::Wait);
  game.frames(5);
  setState(GameState::PreDet);
  game.frames(5);
  expectNear(camera().position(), reached, 1e-6f);
}

TEST_F(GameCameraTest, TheBombViewRidesOnTheGoalViewAndShowsTheScoreBoard) {
  platform::Node& goalCam = game.find("Goal Cam").node();
  EXPECT_FALSE(game.find("Score Board").activeSelf());
  setState(GameState::Detonate);
  game.frames(1);
  EXPECT_TRUE(game.find("Score Board").activeSelf());
  EXPECT_EQ(camera().parent(), &goalCam);
  game.frames(80);  // 1 / camFizzLerpSpeed 0.9 is 67 frames
  // There is no final snap: the last step is at t 0.99, a hair short of the whole way.
  expectNear(camera().position(), goalCam.position(), 0.1f);
  expectSameRotation(camera().rotation(), goalCam.rotation());
  // From then on it moves with the goal view.
  goalCam.setPosition(goalCam.position() + Vec3(0.0f, 2.0f, 0.0f));
  expectNear(camera().position(), goalCam.position(), 0.1f);
}

TEST_F(GameCameraTest, TheMainMenuStopsAViewMoveAndRestoresTheRotation) {
  const platform::Quat start = camera().rotation();
  setState(GameState::Jump);
  game.frames(20);
  setState(GameState::MainMenu);
  // The move's step of this frame runs before the camera's late step sees the menu.
  game.frames(1);
  expectSameRotation(camera().rotation(), start);
  const Vec3 midway = camera().position();
  // The position stays where the move left it, and the move does not go on.
  game.frames(30);
  expectNear(camera().position(), midway, 1e-6f);
  expectSameRotation(camera().rotation(), start);
}

TEST(TrueHorizontalFOVMath, KeepsFortyFiveDegreesAcrossEveryScreenShape) {
  struct Case {
    float aspect;
    float vertical;
  };
  const std::vector<Case> cases = {
      {0.5f, 79.2785f}, {0.5625f, 72.7344f}, {0.75f, 57.8224f}, {1.78f, 26.1997f}};
  for (const Case& c : cases)
    EXPECT_NEAR(TrueHorizontalFOV::VerticalFOV(45.0f, c.aspect), c.vertical, 1e-3f)
        << "aspect " << c.aspect;
}

TEST(TrueHorizontalFOVMath, ScreensWiderThanAPhoneHoldThePhonesVerticalAngle) {
  // [width over height, vertical degrees, horizontal degrees]: up to 9:16 the 45 degrees across
  // stay; wider screens keep 9:16's 72.73 degrees up and down and see more at the sides, so a
  // landscape window looks as far down the track as a phone.
  struct Case {
    float aspect;
    float vertical;
    float horizontal;
  };
  const std::vector<Case> cases = {{9.0f / 21.0f, 88.0480f, 45.0f},
                                   {9.0f / 16.0f, 72.7344f, 45.0f},
                                   {3.0f / 4.0f, 72.7344f, 57.8224f},
                                   {16.0f / 9.0f, 72.7344f, 105.2496f},
                                   {2340.0f / 1080.0f, 72.7344f, 115.8437f}};
  for (const Case& c : cases) {
    const float vertical = TrueHorizontalFOV::FittedVerticalFOV(45.0f, c.aspect);
    EXPECT_NEAR(vertical, c.vertical, 1e-3f) << "aspect " << c.aspect;
    const float across = 2.0f * std::atan(std::tan(glm::radians(vertical) / 2.0f) * c.aspect);
    EXPECT_NEAR(glm::degrees(across), c.horizontal, 1e-2f) << "aspect " << c.aspect;
  }
}

TEST_F(GameCameraTest, TheVerticalFieldOfViewIsRecomputedOnlyWhenTheScreenChanges) {
  platform::Camera& cam = *game.find("Main Camera").getComponent<platform::Camera>();
  EXPECT_NEAR(cam.fieldOfView, 72.7344f, 1e-3f);  // 540x960
  // An unchanged size recomputes nothing.
  cam.fieldOfView = 10.0f;
  game.frames(3);
  EXPECT_EQ(cam.fieldOfView, 10.0f);
  // A taller phone: the first frame that sees it recomputes, keeping 45 degrees across.
  platform::setDisplay(platform::plainDisplay(432, 960));
  game.frames(1);
  EXPECT_NEAR(cam.fieldOfView, TrueHorizontalFOV::VerticalFOV(45.0f, 432.0f / 960.0f), 1e-4f);
  // Turned sideways, it holds the phone's vertical angle.
  platform::setDisplay(platform::plainDisplay(960, 432));
  game.frames(1);
  EXPECT_NEAR(cam.fieldOfView, 72.7344f, 1e-3f);
  // A minimised window has no shape: the last one stays, and comes back without a jump.
  cam.fieldOfView = 10.0f;
  platform::setDisplay(platform::plainDisplay(960, 0));
  game.frames(1);
  EXPECT_EQ(cam.fieldOfView, 10.0f);
}

}  // namespace

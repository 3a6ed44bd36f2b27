// A state watcher sets its animator's trigger once each time the game enters its state, and
// never for other states or while the state holds: the goal bottle's cap pops at the clear.
#include <gtest/gtest.h>

#include "data/data.h"
#include "loop_support.h"
#include "platform/animation/animator.h"
#include "platform/platform_components.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "run/state_trigger_behavior.h"

namespace {

using fizzrun::GameDataTypes::GameState;

class StateTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registerPlatformComponents();
    data.GameStateData().currentState = GameState::Gameplay;
    platform::Object& cap = loop.scene().createObject("Cap");
    animator = &cap.addComponent<platform::Animator>();
    animator->states = {{"Shut", {}}, {"Open", {}}};
    animator->transitions = {{"Shut", "Open", "Open", "", true, false}};
    watcher = &cap.addComponent<fizzrun::StateTriggerBehavior>();
    watcher->state = GameState::LevelClear;
    watcher->trigger = "Open";
    fizzrun_test::runFrames(loop, 1);
  }
  void TearDown() override { data.GameStateData().currentState = GameState::None; }

  // Frames in `state`; how many pops (trips from Shut to Open) they saw. After each pop the cap
  // is shut again by hand, so a trigger set twice would show as two.
  int popsIn(GameState state, int frames) {
    data.GameStateData().currentState = state;
    int pops = 0;
    for (int i = 0; i < frames; ++i) {
      fizzrun_test::runFrames(loop, 1);
      if (animator->state == "Open") {
        ++pops;
        animator->Play("Shut");
      }
    }
    return pops;
  }

  fizzrun::Data data;
  platform::FrameLoop loop;
  platform::Animator* animator = nullptr;
  fizzrun::StateTriggerBehavior* watcher = nullptr;
};

TEST_F(StateTriggerTest, EnteringItsStateSetsTheTriggerOnceAndOtherStatesNever) {
  EXPECT_EQ(animator->state, "Shut");
  EXPECT_EQ(popsIn(GameState::Jump, 5), 0);
  EXPECT_EQ(popsIn(GameState::Detonate, 1), 0);
  EXPECT_EQ(popsIn(GameState::LevelClear, 10), 1) << "one pop however long it holds";
  EXPECT_FALSE(animator->IsTriggerSet("Open")) << "the pop used the trigger";
  EXPECT_EQ(popsIn(GameState::GameOver, 5), 0);
  EXPECT_EQ(popsIn(GameState::LevelClear, 5), 1) << "entered again, popped again";
  EXPECT_EQ(watcher->lastState, GameState::LevelClear);
}

TEST_F(StateTriggerTest, WithoutAnAnimatorItWatchesQuietly) {
  platform::Object& bare = loop.scene().createObject("Bare");
  auto& lone = bare.addComponent<fizzrun::StateTriggerBehavior>();
  lone.trigger = "Open";
  fizzrun_test::runFrames(loop, 1);
  EXPECT_EQ(popsIn(GameState::LevelClear, 2), 1);
  EXPECT_EQ(lone.lastState, GameState::LevelClear);
}

}  // namespace

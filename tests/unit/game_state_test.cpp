// The state machine's operations: what each sets at once, what follows later in scaled time, and
// the four events that outlive every scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "flow/game_state_manager.h"
#include "loop_support.h"
#include "platform/scene/time.h"
#include "platform/services/haptics.h"

namespace fizzrun_test {
namespace {

using fizzrun::Data;
using fizzrun::GameStateManager;
using fizzrun::GameDataTypes::ColaVariants;
using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::MintVariants;

// Listens to all four events under a name, as the scene's components do before their first frame.
struct EventListener : platform::Component {
  EventListener(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  // The events are reached through static accessors, so they are the same ones in every scene.
  // Handing over *this as the owner ties each handler to this component, and the reload test below
  // relies on a destroyed listener getting no more calls.
  void onSetUp() override {
    GameStateManager::mintChangedEvent().add(*this, [this](MintVariants v) {
      log_->push_back(name_ + ":mint " + std::to_string(static_cast<int>(v)));
    });
    GameStateManager::colaChangedEvent().add(*this, [this](ColaVariants v) {
      log_->push_back(name_ + ":cola " + std::to_string(static_cast<int>(v)));
    });
    GameStateManager::storeUpdateEvent().add(*this, [this] { log_->push_back(name_ + ":store"); });
    GameStateManager::diamondsChangedEvent().add(
        *this, [this](float d) { log_->push_back(name_ + ":diamonds " + std::to_string(int(d))); });
  }
  // Not owned: it points at the fixture's log, which has to outlive the component.
  Log* log_;
  std::string name_;
};

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.GameStateData().currentState = GameState::MainMenu;
    data.ControllerData().isPointerOverMarket = false;
    data.EffectData().acClick = false;
    // Takes out haptics left by earlier tests, so the sizes checked later count only this test's
    // own.
    platform::haptics().takeRecent();
    // The loader runs again at every reload, so loads counts the scenes built and names their
    // listeners: scene1 first, scene2 after one reload.
    loop.scene().setLoader([this](platform::Scene& scene) {
      ++loads;
      platform::Object& o = scene.createObject("GameStateManager");
      o.addComponent<GameStateManager>();
      scene.createObject("Listener")
          .addComponent<EventListener>(log, "scene" + std::to_string(loads));
    });
    // Loading only creates and activates the components; their onSetUp waits for the first frame,
    // which is why several tests run one frame before they act.
    loop.scene().load();
  }
  void TearDown() override { platform::time().timeScale = 1.0f; }

  // Looked up at each call, since a reload replaces the component.
  GameStateManager& manager() { return *GameStateManager::instance; }
  GameState state() { return data.GameStateData().currentState; }
  // Runs frames of `dt` real seconds until `scaled` seconds of scaled time have passed.
  void runScaled(float scaled, float dt = kFrame) {
    // The end is in scaled time but dt is real, so at a time scale of 0.5 the same wait takes
    // twice the frames. A scale of zero would never get there. The small tolerance keeps rounding
    // in the summed time from costing an extra frame.
    const double end = platform::time().time + scaled;
    while (platform::time().time + 1e-6 < end) loop.runFrame(dt);
  }

  Data data;
  Log log;
  int loads = 0;
  // Declared last so that it is destroyed first, while the log its listeners point to still
  // exists.
  platform::FrameLoop loop;
};

TEST_F(GameStateTest, SoftRestartGoesBackToGameplayAfterAFifthOfAScaledSecond) {
  data.GameStateData().currentState = GameState::GameOver;
  runFrames(loop, 1);
  platform::time().timeScale = 0.5f;  // the wait is in scaled time
  manager().RestartState(0);
  EXPECT_EQ(state(), GameState::Restart);
  runScaled(0.18f);
  EXPECT_EQ(state(), GameState::Restart);
  // Brings the total to at least 0.21 scaled seconds, just past the 0.2 wait that 0.18 fell short
  // of.
  runScaled(0.03f);
  EXPECT_EQ(state(), GameState::Gameplay);
  EXPECT_EQ(loads, 1) << "a soft restart does not reload";
  const auto haptics = platform::haptics().takeRecent();
  // Stops the test here on a wrong size, as the next line reads the first element.
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(haptics[0].impact, platform::HapticImpact::Light);
}

TEST_F(GameStateTest, FullRestartReloadsAfterATenthOfAScaledSecondAndStaysInRestart) {
  data.ControllerData().isPointerOverMarket = true;
  runFrames(loop, 1);
  manager().RestartState(1);
  EXPECT_EQ(state(), GameState::Restart);
  EXPECT_FALSE(data.ControllerData().isPointerOverMarket);
  runScaled(0.08f);
  EXPECT_EQ(loads, 1);
  // 0.08 and 0.03 add up to 0.11, just past the tenth of a second.
  runScaled(0.03f);
  EXPECT_EQ(loads, 2);
  runScaled(0.5f);
  EXPECT_EQ(state(), GameState::Restart) << "nothing but the new scene's opening leaves Restart";
  EXPECT_EQ(platform::haptics().takeRecent().size(), 1u);
}

TEST_F(GameStateTest, ASoftRestartPendingAtAReloadNeverCompletes) {
  runFrames(loop, 1);
  manager().RestartState(0);
  // Replaces the manager that was waiting to return to Gameplay. The state is kept in the data,
  // not in the scene, so it stays Restart even after 0.5 seconds, well past the 0.2 the return
  // needs.
  loop.scene().reloadNow();
  runScaled(0.5f);
  EXPECT_EQ(state(), GameState::Restart);
}

TEST_F(GameStateTest, StateOperations) {
  struct Case {
    const char* what;
    void (*operate)(GameStateManager&);
    GameState expected;
    bool pointerOverMarketAfter;  // it starts true
  };
  const Case cases[] = {
      {"SetState(int) from a button", [](GameStateManager& m) { m.SetState(2); }, GameState::Skins,
       false},
      {"SetState(GameState) leaves the market flag",
       [](GameStateManager& m) { m.SetState(GameState::Skins); }, GameState::Skins, true},
      {"playGame", [](GameStateManager& m) { m.playGame(); }, GameState::Gameplay, true},
      {"a value outside the states is stored as it is", [](GameStateManager& m) { m.SetState(42); },
       static_cast<GameState>(42), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data.GameStateData().currentState = GameState::MainMenu;
    // Starts true for each case, so a false afterwards can only come from the operation. The int
    // overload clears it, also for 42, while the GameState overload and playGame leave it.
    data.ControllerData().isPointerOverMarket = true;
    c.operate(manager());
    EXPECT_EQ(state(), c.expected);
    EXPECT_EQ(data.ControllerData().isPointerOverMarket, c.pointerOverMarketAfter);
  }
}

TEST_F(GameStateTest, NextLevelStateOnlyPlaysTheClick) {
  manager().nextLevelState();
  EXPECT_TRUE(data.EffectData().acClick);
  EXPECT_EQ(state(), GameState::MainMenu);
  // Longer than both restart delays, so a state change or reload put off in the same way would
  // show.
  runScaled(0.5f);
  EXPECT_EQ(state(), GameState::MainMenu);
  EXPECT_EQ(loads, 1);
}

TEST_F(GameStateTest, EventsAfterAReloadReachOnlyTheNewScenesListeners) {
  // Lets the first scene's listener register; without this frame there would be no old handler for
  // the reload to drop.
  runFrames(loop, 1);
  loop.scene().reloadNow();
  runFrames(loop, 1);
  log.clear();
  GameStateManager::mintChangedEvent().invoke(MintVariants::Mint);
  GameStateManager::colaChangedEvent().invoke(static_cast<ColaVariants>(3));
  GameStateManager::storeUpdateEvent().invoke();
  GameStateManager::diamondsChangedEvent().invoke(250.0f);
  // One entry for each event: a handler left from the first scene would add scene1 lines.
  EXPECT_EQ(log, (Log{"scene2:mint 1", "scene2:cola 3", "scene2:store", "scene2:diamonds 250"}));
}

}  // namespace
}  // namespace fizzrun_test

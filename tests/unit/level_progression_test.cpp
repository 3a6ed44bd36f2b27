// The level counters after a win, and the map each layout index is shown on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/data.h"
#include "flow/level_manager.h"
#include "game/game_components.h"
#include "game_scene_support.h"
#include "loop_support.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/storage/key_value_store.h"
#include "run/player_behavior.h"

namespace {

using fizzrun::LevelManager;
using fizzrun::PlayerBehavior;
using fizzrun::GameDataTypes::GameState;

struct LevelCountersTest : ::testing::Test {
  void SetUp() override {
    platform::log::setEcho(false);
    platform::installKeyValueStore(platform::makeMemoryStore());
    fizzrun::registerGameComponents();
    data.LevelData() = fizzrun::LevelData{};
  }
  void TearDown() override {
    data.LevelData() = fizzrun::LevelData{};
    platform::log::setEcho(true);
  }

  fizzrun::Data data;
};

TEST_F(LevelCountersTest, AWinAdvancesTheCountersAndWrapsByFiveAfterTheFirstPass) {
  struct Case {
    int cleared;  // continousLevel after the clear
    int currentLevel;
    std::string line;
  };
  // maxLevel 31: up to the clear numbered 29 both counters agree; from 30 on the layouts run
  // 5..35 and start again at 5, while the shown number keeps counting.
  const std::vector<Case> cases = {
      {1, 1, "Level continousLevel++: 1 currentLevel: 1"},
      {29, 29, "Level continousLevel++: 29 currentLevel: 29"},
      {30, 5, "Level +5: 30"},
      {31, 6, "Level +5: 31"},
      {60, 35, "Level +5: 60"},
      {61, 5, "Level +5: 61"},
  };
  platform::FrameLoop loop;
  PlayerBehavior& player = loop.scene().createObject("Player").addComponent<PlayerBehavior>();
  for (const Case& c : cases) {
    SCOPED_TRACE("clear " + std::to_string(c.cleared));
    data.LevelData().continousLevel = c.cleared - 1;
    data.LevelData().currentLevel = c.cleared - 1;
    platform::log::takeRecent();
    EXPECT_TRUE(player.NextLevel());
    EXPECT_EQ(data.LevelData().continousLevel, c.cleared);
    EXPECT_EQ(data.LevelData().currentLevel, c.currentLevel);
    // The level strip shows continousLevel + 1.
    EXPECT_EQ(data.LevelData().continousLevel + 1, c.cleared + 1);
    const std::vector<platform::log::Line> lines = platform::log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].isError());
    EXPECT_EQ(lines[0].text, c.line);
    // Saved at once, so a reload or a killed app keeps the won level.
    const std::string stored = platform::keyValueStore().getText("LevelData");
    EXPECT_NE(stored.find("\"currentLevel\":" + std::to_string(c.currentLevel)), std::string::npos)
        << stored;
  }
}

TEST(LevelMaps, EachLayoutIndexHasItsMap) {
  struct Case {
    int level;
    int map;
  };
  const std::vector<Case> cases = {{0, 0},  {9, 0},  {10, 1}, {19, 1}, {20, 2},
                                   {29, 2}, {30, 0}, {35, 0}, {-1, 0}, {-25, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelManager::MapIndexFor(c.level), c.map) << "layout " << c.level;
}

// The game's own scene and its 36 layouts.
struct GameLevelsTest : ::testing::Test {
  std::string builtLevel() const {
    for (int n = 1; n <= 36; ++n) {
      const std::string name = "Level " + std::to_string(n);
      if (game.exists(name)) return name;
    }
    return "";
  }
  bool active(const char* path) const { return game.find(path).activeInHierarchy(); }

  fizzrun_test::GameScene game;
  fizzrun::Data& data = game.data;
};

TEST_F(GameLevelsTest, AWinBuildsTheNextLayoutAndALossTheSameOne) {
  game.load(0);
  EXPECT_EQ(builtLevel(), "Level 1");
  // The level manager paused time and the player's set-up after it resumed it.
  EXPECT_EQ(platform::time().timeScale, 1.0f);
  PlayerBehavior::instance->NextLevel();
  game.reload();
  EXPECT_EQ(builtLevel(), "Level 2");
  // A loss changes no counter: the retry builds Level 2 again.
  game.reload();
  EXPECT_EQ(builtLevel(), "Level 2");
}

TEST_F(GameLevelsTest, AnIndexBeyondTheListTakesARandomLayoutFromTheFloorAtEachLoad) {
  // levelRandFloor 6: Level 6 to Level 36, the layouts the second pass cycles through.
  std::vector<std::string> built;
  for (int load = 0; load < 12; ++load) {
    game.load(36 + load);
    built.push_back(builtLevel());
  }
  std::set<std::string> allowed;
  for (int n = 6; n <= 36; ++n) allowed.insert("Level " + std::to_string(n));
  for (const std::string& name : built) EXPECT_TRUE(allowed.count(name)) << name;
  EXPECT_GT(std::set<std::string>(built.begin(), built.end()).size(), 2u);
  // The same seed gives the same layouts.
  game.startLoop();
  platform::seedRandom(11);
  for (int load = 0; load < 12; ++load) {
    game.load(36 + load);
    EXPECT_EQ(builtLevel(), built[static_cast<std::size_t>(load)]) << "load " << load;
  }
}

TEST_F(GameLevelsTest, TheMapFollowsTheLayoutIndex) {
  struct Case {
    int level;
    bool meadow, dunes, frost;
  };
  const std::vector<Case> cases = {{9, true, false, false},  {10, false, true, false},
                                   {29, false, false, true}, {30, true, false, false},
                                   {-1, true, false, false}, {20, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.level));
    game.load(c.level);
    EXPECT_EQ(active("Meadow"), c.meadow);
    EXPECT_EQ(active("Dunes"), c.dunes);
    EXPECT_EQ(active("Frost"), c.frost);
  }
}

TEST_F(GameLevelsTest, EveryLevelClearAddsExactlyTwoHundredToTheProgressBalance) {
  game.load(0);
  data.CoinData().progress_diamond = 35.0f;
  data.GameStateData().currentState = GameState::LevelClear;
  game.frames(5);
  EXPECT_EQ(data.CoinData().progress_diamond, 235.0f);
  // The next clear, after another state, adds again.
  data.GameStateData().currentState = GameState::MainMenu;
  game.frames(1);
  data.GameStateData().currentState = GameState::LevelClear;
  game.frames(1);
  EXPECT_EQ(data.CoinData().progress_diamond, 435.0f);
}

}  // namespace

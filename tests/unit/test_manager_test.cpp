// The developer's test panel: what a reset reads from its two fields, what it resets, and the
// authoring tools' skin commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "data/skin_rules.h"
#include "flow/test_manager.h"
#include "game/game_components.h"
#include "loop_support.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/text_input.h"

namespace {

using fizzrun::TestManager;
using fizzrun::GameDataTypes::MintVariants;

// Builds the panel by hand: one object holds the manager, two others hold the text inputs its
// fields refer to. A test types into level and diamonds, calls a manager command directly, then
// checks the blocks in data for what changed in memory and the key-value store for what was saved.
struct TestManagerTest : ::testing::Test {
  void SetUp() override {
    platform::log::setEcho(false);
    // A fresh memory store for each test keeps saves off the disk and starts with no records, so
    // whatever Stored finds was written during that test.
    platform::installKeyValueStore(platform::makeMemoryStore());
    fizzrun::registerGameComponents();
    data.LevelData() = fizzrun::LevelData{};
    data.CoinData() = fizzrun::CoinData{};
    platform::Object& o = loop.scene().createObject("TestManager");
    level = &loop.scene().createObject("Level").addComponent<platform::TextInput>();
    diamonds = &loop.scene().createObject("Diamonds").addComponent<platform::TextInput>();
    manager = &o.addComponent<TestManager>();
    manager->panelTestModeLevelLock = platform::Ref<platform::TextInput>(level);
    manager->panelDiamondLock = platform::Ref<platform::TextInput>(diamonds);
  }
  void TearDown() override {
    data.LevelData() = fizzrun::LevelData{};
    data.CoinData() = fizzrun::CoinData{};
    platform::log::setEcho(true);
  }
  // A save with upgrades, progress and skins beyond the defaults.
  void Played() {
    fizzrun::CoinData& c = data.CoinData();
    c.current_diamonds = 77.0f;
    c.progress_diamond = 400.0f;
    c.fillPrev = 0.4f;
    c.fillCurrent = 0.8f;
    c.MintLvl = 3;
    c.DiamondLvl = 2;
    c.currentSkinMintIndex = 4;
    c.currentColaIndex = 2;
    // Flags are indexed by skin number, so slot 0 belongs to no skin. Five owned skins go with the
    // counter 4 above, because skin 1 is owned from the start and is not counted.
    for (int i = 1; i <= 5; ++i) c.unlockedMints[static_cast<std::size_t>(i)] = true;
    data.LevelData().continousLevel = 12;
    data.LevelData().currentLevel = 12;
  }
  std::string Stored(const char* block) { return platform::keyValueStore().getText(block); }

  // Declared before the loop and so destroyed after it: the blocks outlive the scene whose
  // components use them. The three pointers below refer to components in that scene.
  fizzrun::Data data;
  platform::FrameLoop loop;
  TestManager* manager = nullptr;
  platform::TextInput* level = nullptr;
  platform::TextInput* diamonds = nullptr;
};

// A typed level N is stored as N - 1 cleared levels. For the smaller counts here currentLevel is
// that same number, as with 29; larger ones come back into the range of layouts, so 30 and 61
// cleared levels both give 5.
TEST_F(TestManagerTest, AResetSetsTheTypedLevelAndBalanceAsIfThatManyLevelsWereCleared) {
  struct Case {
    std::string level, diamonds;
    int continousLevel, currentLevel;
    float balance;
  };
  const std::vector<Case> cases = {
      {"1", "500", 0, 0, 500.0f},
      {"31", "500", 30, 5, 500.0f},  // as after clearing 30 levels
      {"30", "0", 29, 29, 0.0f},
      {"62", "1", 61, 5, 1.0f},
      {"5", "-20", 4, 4, 0.0f},    // a negative balance is stored as 0
      {"5", "12.5", 4, 4, 12.0f},  // the field shows the balance's own text; whole diamonds
      {" 7 ", "1e9", 6, 6, 1e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level + " / " + c.diamonds);
    // Every case starts from a played save again; after the previous case's reset the skins and
    // upgrades would already be at their defaults, and the checks below would prove nothing.
    Played();
    level->text = c.level;
    diamonds->text = c.diamonds;
    manager->TestReset();
    EXPECT_EQ(data.LevelData().continousLevel, c.continousLevel);
    EXPECT_EQ(data.LevelData().currentLevel, c.currentLevel);
    EXPECT_EQ(data.CoinData().current_diamonds, c.balance);
    // Looks in the stored record as well, since a reset that changed only the block in memory
    // would be lost at the next start.
    EXPECT_NE(Stored("LevelData").find("\"continousLevel\":" + std::to_string(c.continousLevel)),
              std::string::npos);
    // The upgrades, the progress and the skins are back to the defaults.
    const fizzrun::CoinData& coins = data.CoinData();
    EXPECT_EQ(coins.MintLvl, 0);
    EXPECT_EQ(coins.DiamondLvl, 0);
    EXPECT_EQ(coins.progress_diamond, 0.0f);
    EXPECT_EQ(coins.fillCurrent, 0.0f);
    EXPECT_EQ(coins.currentSkinMintIndex, 0);
    EXPECT_EQ(coins.currentColaIndex, 0);
    EXPECT_EQ(coins.enabledMint, MintVariants::Mint);
    for (std::size_t i = 0; i < coins.unlockedMints.size(); ++i)
      EXPECT_EQ(coins.unlockedMints[i], i == 1) << i;
  }
}

// Both fields must be read and accepted before anything is touched: the last three cases have a
// good level and a bad balance, and the level must still stay at 12.
TEST_F(TestManagerTest, AFieldThatCannotBeUsedChangesNothingAndSaysWhy) {
  struct Case {
    std::string level, diamonds, says;
  };
  const std::vector<Case> cases = {
      {"0", "500", "the level \"0\""},  // would give the layout index -1
      {"-3", "500", "the level \"-3\""},
      {"abc", "500", "the level \"abc\""},
      {"2.5", "500", "the level \"2.5\""},
      {"", "500", "the level \"\""},
      {"1000000001", "500", "the level \"1000000001\""},
      {"5", "abc", "the balance \"abc\""},
      {"5", "1e12", "the balance \"1e12\""},
      {"5", "nan", "the balance \"nan\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level + " / " + c.diamonds);
    // A marker no save would produce: if TestReset stored the coin block at all, even with
    // unchanged values, this text would be gone.
    platform::keyValueStore().setText("CoinData", "before");
    Played();
    level->text = c.level;
    diamonds->text = c.diamonds;
    // Empties the log so that the count below covers TestReset alone: one error line per refused
    // reset.
    platform::log::takeRecent();
    manager->TestReset();
    const std::vector<platform::log::Line> lines = platform::log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].isError());
    EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("nothing changed"), std::string::npos) << lines[0].text;
    // Not even the skins were reset or saved.
    EXPECT_EQ(Stored("CoinData"), "before");
    EXPECT_EQ(data.CoinData().currentSkinMintIndex, 4);
    EXPECT_EQ(data.CoinData().MintLvl, 3);
    EXPECT_EQ(data.LevelData().continousLevel, 12);
  }
}

// The unlock counter and the flags have to be reset together. With the counter at 0 the next
// unlock gives skin 2; a counter left at 4 would skip the skins that were just locked again.
TEST_F(TestManagerTest, AfterAnyResetTheNextUnlockOfEachKindGivesSkinTwo) {
  for (const bool wholeGame : {true, false}) {
    SCOPED_TRACE(wholeGame ? "resetGame" : "ResetMint");
    Played();
    // Played leaves a balance of 77, less than the price of 100 passed to the unlock below.
    data.CoinData().current_diamonds = 1000.0f;
    if (wholeGame)
      manager->resetGame();
    else
      manager->ResetMint();
    EXPECT_EQ(data.CoinData().currentSkinMintIndex, 0);
    fizzrun::SkinRules::UnlockMintSkin(100.0f);
    EXPECT_EQ(data.CoinData().enabledMint, MintVariants::Orange);
    EXPECT_TRUE(data.CoinData().unlockedMints[2]);
  }
  // The loop has changed the candy counter, so a new played save is needed for the check that
  // ResetCola leaves it at 4.
  Played();
  data.CoinData().current_diamonds = 1000.0f;
  manager->ResetCola();
  EXPECT_EQ(data.CoinData().currentColaIndex, 0);
  // The candy skins stay as they were.
  EXPECT_EQ(data.CoinData().currentSkinMintIndex, 4);
  fizzrun::SkinRules::UnlockColaSkin(100.0f);
  EXPECT_EQ(static_cast<int>(data.CoinData().enabledCola), 2);
}

// The numbers sit on both sides of the valid 1 to 9. 0 matters most: it is a real slot in the
// flags but names no skin, so a check against the array's bounds alone would let it through.
TEST_F(TestManagerTest, AnUnlockCommandTakesOnlyANumberThatNamesASkin) {
  for (int skin : {0, -1, 10, 1000}) {
    SCOPED_TRACE(skin);
    platform::log::takeRecent();
    const std::vector<bool> mints = data.CoinData().unlockedMints;
    manager->UnlockMint(skin);
    manager->UnlockCola(skin);
    EXPECT_EQ(data.CoinData().unlockedMints, mints);
    // One line from each of the two refused commands.
    EXPECT_EQ(platform::log::takeRecent().size(), 2u);
  }
  manager->UnlockMint(9);
  manager->UnlockCola(1);
  EXPECT_TRUE(data.CoinData().unlockedMints[9]);
  EXPECT_TRUE(data.CoinData().unlockedColas[1]);
  // Shows that the commands save without a separate call, and that slot 0 is still false after the
  // refused 0.
  EXPECT_NE(Stored("CoinData").find("\"unlockedColas\":[false,true"), std::string::npos)
      << Stored("CoinData");
}

TEST_F(TestManagerTest, TheToggleShowsAndHidesTheOptionsAndTheMirrorsFollowTheBlocks) {
  platform::Object& options = loop.scene().createObject("Options");
  options.setActive(false);
  manager->testOptionsPanel = platform::ObjectRef(&options);
  manager->ToggleTestPanel();
  EXPECT_TRUE(options.activeSelf());
  manager->ToggleTestPanel();
  EXPECT_FALSE(options.activeSelf());
  data.PlayerData().playerBalls = 42;
  data.PlayerData().forceMult = 0.5f;
  data.ScoreData().score = 9;
  // The mirrors are copied from the blocks while a frame runs, so they hold the new values only
  // after this.
  fizzrun_test::runFrames(loop, 1);
  EXPECT_EQ(manager->currentBalls, 42);
  EXPECT_EQ(manager->forceMult, 0.5f);
  EXPECT_EQ(manager->currentScore, 9);
}

}  // namespace

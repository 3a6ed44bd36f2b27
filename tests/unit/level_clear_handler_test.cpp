// The level-clear reward: the tables, the reward paid once per scene with the level's minimum,
// the label and the one follow-up button, and the clear saved as one batch with the level's
// advance, which survives a reload.
#include "ui/level_clear_handler.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "counting_store.h"
#include "data/panel_registry.h"
#include "game_scene_support.h"
#include "platform/ui/text.h"

namespace {

using fizzrun::LevelClearHandler;
using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::UIPanel;
using fizzrun_test::GameScene;

LevelClearHandler& handler(GameScene& game) {
  return *game.find("Level Clear Panel").getComponent<LevelClearHandler>();
}

std::string rewardLabel(GameScene& game) {
  return game.find("Level Reward Amount").getComponent<platform::Text>()->text;
}

TEST(LevelClearHandler, TheTablesClimbAsDesigned) {
  const std::vector<std::int32_t> minimum = LevelClearHandler::MinimumRewardTable();
  const std::vector<float> multiplier = LevelClearHandler::DiamondMultiplierTable();
  ASSERT_EQ(minimum.size(), 50u);
  ASSERT_EQ(multiplier.size(), 50u);
  // The first and last entry of each run of steps.
  const std::pair<int, std::int32_t> minima[] = {{0, 30},   {9, 57},   {10, 62},  {19, 107},
                                                 {20, 114}, {28, 170}, {29, 180}, {39, 280},
                                                 {40, 295}, {49, 430}};
  for (const auto& [index, value] : minima) EXPECT_EQ(minimum[index], value) << index;
  const std::pair<int, float> multipliers[] = {
      {0, 1.0f}, {9, 10.0f}, {10, 10.5f}, {11, 11.0f}, {49, 30.0f}};
  for (const auto& [index, value] : multipliers) EXPECT_EQ(multiplier[index], value) << index;
}

TEST(LevelClearHandler, PaysTheRewardOrTheLevelsMinimumOnce) {
  struct Case {
    std::int32_t diamondLvl;
    float collected;
    std::int32_t goal;
    std::int32_t levelsCleared;
    float paid;
  };
  const Case cases[] = {
      // 1 x 30 x 3 / 3 = 30 is not above the minimum 30: the minimum is paid.
      {0, 30.0f, 3, 1, 30.0f},
      // 200 / 3 rounds down to 66.
      {0, 50.0f, 4, 1, 66.0f},
      // 10.5 x 7 x 2 / 3 = 49 is below the 21st clear's minimum.
      {10, 7.0f, 2, 21, 114.0f},
      // Nothing collected, or no zone reached: the minimum.
      {0, 0.0f, 3, 1, 30.0f},
      {3, 40.0f, 0, 2, 33.0f},
      // Past the tables: the 51st clear takes the last minimum, upgrade level 60 the last
      // multiplier (30 x 10 x 3 / 3), and a level no save writes the first.
      {0, 0.0f, 1, 51, 430.0f},
      {0, 0.0f, 1, 1000000, 430.0f},
      {60, 10.0f, 3, 1, 300.0f},
      {-4, 90.0f, 1, 1, 30.0f},
  };
  for (const Case& c : cases) {
    GameScene game;
    game.load();
    game.data.CoinData().current_diamonds = 7.0f;
    game.data.CoinData().DiamondLvl = c.diamondLvl;
    game.data.CoinData().diamondCollectedPerLevel = c.collected;
    game.data.CoinData().goalMultiplier = c.goal;
    game.data.LevelData().continousLevel = c.levelsCleared;
    fizzrun::PanelRegistry::Show(UIPanel::LevelClear);
    const std::string what =
        "level " + std::to_string(c.levelsCleared) + " upgrade " + std::to_string(c.diamondLvl);
    EXPECT_EQ(game.data.CoinData().diamondsToAdd, c.paid) << what;
    EXPECT_EQ(game.data.CoinData().current_diamonds, 7.0f + c.paid) << what;
    EXPECT_EQ(rewardLabel(game), "+" + std::to_string(static_cast<int>(c.paid))) << what;
    EXPECT_TRUE(game.data.EffectData().acClear) << what;
    // Opened again in the same scene: redrawn, not paid again.
    fizzrun::PanelRegistry::HideAll();
    fizzrun::PanelRegistry::Show(UIPanel::LevelClear);
    EXPECT_EQ(game.data.CoinData().current_diamonds, 7.0f + c.paid) << what;
    EXPECT_EQ(rewardLabel(game), "+" + std::to_string(static_cast<int>(c.paid))) << what;
  }
}

TEST(LevelClearHandler, EveryFifthClearOffersTheGiftAndTheOthersTheSkinProgress) {
  GameScene game;
  game.load();
  LevelClearHandler& h = handler(game);
  for (std::int32_t cleared = 1; cleared <= 21; ++cleared) {
    game.data.LevelData().continousLevel = cleared;
    h.UpdateLogic();
    const bool gift = cleared % 5 == 0;
    EXPECT_EQ(game.find("Gift Button").activeSelf(), gift) << cleared;
    EXPECT_EQ(game.find("Skin Progress Button").activeSelf(), !gift) << cleared;
  }
}

TEST(LevelClearHandler, TheButtonsOpenTheirPanelsOverTheLevelClear) {
  GameScene game;
  game.load();
  fizzrun::PanelRegistry::Show(UIPanel::LevelClear);
  LevelClearHandler& h = handler(game);
  h.ShowPrize();
  EXPECT_TRUE(game.data.EffectData().acClick);
  EXPECT_EQ(game.data.UIData().currentlyActivePanel, UIPanel::GiftsPanel);
  EXPECT_TRUE(fizzrun::PanelRegistry::Get(UIPanel::GiftsPanel)->activeSelf());
  EXPECT_TRUE(fizzrun::PanelRegistry::Get(UIPanel::LevelClear)->activeSelf());
  game.data.EffectData().acClick = false;
  h.ShowSkinProgress();
  EXPECT_TRUE(game.data.EffectData().acClick);
  EXPECT_EQ(game.data.UIData().currentlyActivePanel, UIPanel::SkinProgressPanel);
  EXPECT_TRUE(fizzrun::PanelRegistry::Get(UIPanel::SkinProgressPanel)->activeSelf());
}

// Remembers which keys each write carried: a batch is one write.
struct RecordingStore : fizzrun_test::CountingStore {
  void setText(std::string_view key, std::string_view value) override {
    CountingStore::setText(key, value);
    commits.push_back({std::string(key)});
  }
  void setTexts(std::span<const platform::StoredText> batch) override {
    std::set<std::string> keys;
    for (const platform::StoredText& t : batch) {
      CountingStore::setText(t.key, t.value);
      keys.insert(std::string(t.key));
    }
    commits.push_back(keys);
  }
  std::vector<std::set<std::string>> commits;
};

TEST(LevelClearHandler, TheClearIsOneSaveThatSurvivesTheReload) {
  GameScene game;
  auto owned = std::make_unique<RecordingStore>();
  RecordingStore& store = *owned;
  platform::installKeyValueStore(std::move(owned));
  game.load();
  ASSERT_TRUE(game.until(GameState::MainMenu));
  // The menu's set-up starts the level's count of diamonds picked up.
  game.frames(2);
  game.data.CoinData().diamondCollectedPerLevel = 50.0f;
  const float progressBefore = game.data.CoinData().progress_diamond;
  store.commits.clear();
  // A clear the fizz ended in zone 4: the zone writes the multiplier, the level manager adds
  // the clear's progress bonus.
  game.data.GameStateData().currentState = GameState::LevelClear;
  game.data.CoinData().goalMultiplier = 4;
  for (int i = 0; i < 300 && !fizzrun::PanelRegistry::Get(UIPanel::LevelClear)->activeSelf(); ++i)
    game.frames(1);
  ASSERT_TRUE(fizzrun::PanelRegistry::Get(UIPanel::LevelClear)->activeSelf());
  // The advanced level is never saved without the reward.
  for (const std::set<std::string>& keys : store.commits)
    EXPECT_TRUE(!keys.count("LevelData") || keys.count("CoinData"));
  ASSERT_FALSE(store.commits.empty());
  EXPECT_EQ(store.commits.back(), (std::set<std::string>{"CoinData", "LevelData"}));

  // What the next scene load reads back.
  game.data.CoinData() = fizzrun::CoinData{};
  game.data.LevelData() = fizzrun::LevelData{};
  fizzrun::SavePersistence::LoadDataObject(game.data.CoinData());
  fizzrun::SavePersistence::LoadDataObject(game.data.LevelData());
  EXPECT_EQ(game.data.LevelData().continousLevel, 1);
  EXPECT_EQ(game.data.CoinData().current_diamonds, 66.0f);
  EXPECT_EQ(game.data.CoinData().diamondsToAdd, 66.0f);
  EXPECT_EQ(game.data.CoinData().goalMultiplier, 4);
  EXPECT_EQ(game.data.CoinData().progress_diamond, progressBefore + 200.0f);
}

}  // namespace

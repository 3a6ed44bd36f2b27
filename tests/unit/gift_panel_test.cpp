// The gifts panel: each chest pays what its label says, at once and saved, whatever becomes of
// the diamonds flying to the counter; the tries lock the row and show Next; settings that would
// divide by zero, read past a list or never show Next stop the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_support.h"
#include "data/panel_registry.h"
#include "game_scene_support.h"
#include "platform/animation/animator.h"
#include "platform/ui/text.h"
#include "ui/counter_flight.h"
#include "ui/gift_panel_behavior.h"

namespace {

using fizzrun::GiftPanelBehavior;
using fizzrun::GameDataTypes::UIPanel;
using fizzrun_test::GameScene;
using fizzrun_test::loadError;
using fizzrun_test::TempFolder;

// The game scene's gifts panel open, its chests drawn.
GiftPanelBehavior& openGifts(GameScene& game) {
  fizzrun::PanelRegistry::Show(UIPanel::LevelClear);
  fizzrun::PanelRegistry::Show(UIPanel::GiftsPanel);
  game.frames(2);
  return *game.find("Gifts Panel").getComponent<GiftPanelBehavior>();
}

int flightsUnder(GameScene& game, const std::string& path) {
  std::vector<fizzrun::CounterFlight*> flights;
  game.find(path).getComponentsInChildren(flights);
  return static_cast<int>(flights.size());
}

TEST(GiftPanel, AChestPaysWhatItsLabelSaysAtTheTapAndTheFlightOnlyShowsIt) {
  struct Case {
    std::int32_t amount;
    std::int32_t perDiamond;
    int flights;
  };
  // 25 at 10 a diamond: two of 10 and one of 5, never 20.
  for (const Case c : {Case{25, 10, 3}, Case{20, 5, 4}, Case{3, 10, 1}, Case{0, 5, 0}}) {
    SCOPED_TRACE(c.amount);
    GameScene game;
    game.load();
    GiftPanelBehavior& gifts = openGifts(game);
    // Above the level-clear reward the panel underneath paid.
    game.data.CoinData().current_diamonds = 100.0f;
    const float reward = game.data.CoinData().diamondsToAdd;
    gifts.diamondsAddedPerDiamond = c.perDiamond;
    gifts.amounts[1] = c.amount;
    gifts.SelectGift(1);
    EXPECT_EQ(game.data.CoinData().current_diamonds, 100.0f + c.amount);
    EXPECT_EQ(game.data.CoinData().diamondsToAdd, reward) << "the level's reward is left alone";
    // One flight at the tap, one more every tenth of a second, together showing the chest.
    // By handle: a landed flight's memory may hold the next one.
    std::vector<platform::ObjectRef> seen;
    int shown = 0;
    for (int frame = 0; frame < 90; ++frame) {
      std::vector<fizzrun::CounterFlight*> flights;
      game.find("Gifts Panel").getComponentsInChildren(flights);
      for (const fizzrun::CounterFlight* f : flights)
        if (std::find(seen.begin(), seen.end(), f->object().ref()) == seen.end()) {
          seen.push_back(f->object().ref());
          shown += f->add;
        }
      game.frames(1);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.flights);
    EXPECT_EQ(shown, c.amount);
    // Landed, they add nothing more; the counter shows the balance.
    EXPECT_EQ(flightsUnder(game, "Gifts Panel"), 0);
    EXPECT_EQ(game.data.CoinData().current_diamonds, 100.0f + c.amount);
    EXPECT_EQ(game.find("Gifts Diamond Amount").getComponent<platform::Text>()->text,
              std::to_string(100 + c.amount));
  }
}

TEST(GiftPanel, NextWhileTheDiamondsFlyKeepsTheWholeChestAfterTheReload) {
  GameScene game;
  game.load();
  GiftPanelBehavior& gifts = openGifts(game);
  const float before = game.data.CoinData().current_diamonds;
  gifts.diamondsAddedPerDiamond = 1;
  gifts.amounts[0] = 40;
  gifts.SelectGift(0);
  game.frames(3);
  // The counter shows what has landed, not what is on the way.
  EXPECT_EQ(game.find("Gifts Diamond Amount").getComponent<platform::Text>()->text,
            std::to_string(static_cast<int>(before)));
  ASSERT_GT(flightsUnder(game, "Gifts Panel"), 0);
  // Next: the panels go (which stops the shooting) and the scene reloads.
  fizzrun::PanelRegistry::HideAll();
  game.data.CoinData() = fizzrun::CoinData{};
  game.reload();
  EXPECT_EQ(game.data.CoinData().current_diamonds, before + 40.0f);
}

TEST(GiftPanel, TheLastTryLocksTheRowAndShowsNextAndAChestOpensOnce) {
  GameScene game;
  game.load();
  GiftPanelBehavior& gifts = openGifts(game);
  ASSERT_EQ(gifts.rewardButtons.size(), 5u);
  ASSERT_EQ(gifts.maxTries, 3);
  // Every chest drew its amount from the list, and its label says so.
  ASSERT_EQ(gifts.amounts.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NE(std::find(gifts.possibleGiftAmounts.begin(), gifts.possibleGiftAmounts.end(),
                        gifts.amounts[i]),
              gifts.possibleGiftAmounts.end());
    EXPECT_EQ(gifts.rewardLabels[i]->text, std::to_string(gifts.amounts[i]));
    EXPECT_FALSE(gifts.rewardLabels[i]->object().activeSelf());
  }
  const float start = game.data.CoinData().current_diamonds;
  gifts.SelectGift(0);
  gifts.SelectGift(0);  // opened already
  gifts.SelectGift(-1);
  gifts.SelectGift(5);  // past the row
  EXPECT_EQ(gifts.tries, 1);
  EXPECT_EQ(game.data.CoinData().current_diamonds, start + gifts.amounts[0]);
  gifts.SelectGift(2);
  EXPECT_FALSE(gifts.nextButton->activeSelf());
  gifts.SelectGift(4);
  EXPECT_EQ(gifts.tries, 3);
  EXPECT_TRUE(gifts.nextButton->activeSelf());
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_FALSE(gifts.rewardButtons[i]->interactable) << i;
    EXPECT_EQ(gifts.rewardLabels[i]->object().activeSelf(), i == 0 || i == 2 || i == 4) << i;
  }
  gifts.SelectGift(1);  // no tries left
  EXPECT_EQ(game.data.CoinData().current_diamonds,
            start + gifts.amounts[0] + gifts.amounts[2] + gifts.amounts[4]);
  // The opened chests play their opening, the others their lock.
  game.frames(2);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(gifts.rewardButtons[i]->object().getComponent<platform::Animator>()->state,
              (i % 2 == 0) ? "Open" : "Locked")
        << i;
}

TEST(GiftPanel, SettingsThatWouldDivideByZeroReadPastAListOrNeverShowNextStopTheLoad) {
  fizzrun::registerGameComponents();
  const std::string chests = R"("rewardLabels": [null, null], "rewardButtons": [null, null])";
  struct Case {
    std::string settings;
    const char* expected;
  };
  const Case cases[] = {
      {R"("diamondsAddedPerDiamond": 0, )" + chests,
       "GiftPanelBehavior.diamondsAddedPerDiamond: must be at least 1, got 0"},
      {R"("maxTries": 0, )" + chests, "GiftPanelBehavior.maxTries: must be at least 1, got 0"},
      {R"("maxTries": -2, )" + chests, "GiftPanelBehavior.maxTries: must be at least 1, got -2"},
      {R"("maxTries": 3, )" + chests, "maxTries must not pass the number of chests"},
      {R"("maxTries": 1, "rewardLabels": [null], "rewardButtons": [null, null])",
       "rewardLabels and rewardButtons must be as long as each other"},
      {R"("possibleGiftAmounts": [], )" + chests, "GiftPanelBehavior.possibleGiftAmounts:"},
      {R"("possibleGiftAmounts": [10, -5], )" + chests, "GiftPanelBehavior.possibleGiftAmounts:"},
  };
  const auto scene = [](const std::string& settings) {
    return R"({"objects": [{"id": "g", "name": "Gifts", "components": [{"type": "GiftPanelBehavior", )" +
           settings + "}]}]}";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    TempFolder dir("gifts", "bad");
    dir.write("project.json", R"({"scenes": ["scenes/game.json"]})");
    dir.write("scenes/game.json", scene(c.settings));
    const std::string error = loadError(dir.path());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Gifts\""), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  TempFolder dir("gifts", "good");
  dir.write("project.json", R"({"scenes": ["scenes/game.json"]})");
  dir.write("scenes/game.json", scene(R"("maxTries": 2, )" + chests));
  EXPECT_EQ(loadError(dir.path()), "");
}

}  // namespace

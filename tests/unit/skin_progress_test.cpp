// The skin-progress panels: the meter against the price, the group the parity picks, what a
// purchase hands out and drops, and what is saved while the meter stands full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counting_store.h"
#include "data/data.h"
#include "game_scene_support.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/color_helper.h"
#include "ui/skin_progress_handler.h"
#include "ui/skin_progress_meter.h"
#include "ui/skin_progress_v2_handler.h"
#include "ui/ui_manager.h"

namespace {

using fizzrun::SkinProgressHandler;
using fizzrun::SkinProgressMeter;
using fizzrun::SkinProgressV2Handler;
using fizzrun::GameDataTypes::MintVariants;

constexpr int kSkins = 9;

// The game scene on its menu, the price 500, the progress panel closed.
struct SkinProgressTest : ::testing::Test {
  void SetUp() override {
    game.load();
    ASSERT_TRUE(game.until(fizzrun::GameDataTypes::GameState::MainMenu));
  }
  fizzrun::CoinData& coins() { return game.data.CoinData(); }
  // Owns skins 1..`mints` + 1 and 1..`colas` + 1, as that many unlocks leave them.
  void Own(int mints, int colas) {
    coins().currentSkinMintIndex = mints;
    coins().currentColaIndex = colas;
    for (int k = 1; k <= kSkins; ++k) {
      coins().unlockedMints[static_cast<std::size_t>(k)] = k <= mints + 1;
      coins().unlockedColas[static_cast<std::size_t>(k)] = k <= colas + 1;
    }
  }
  platform::Object& panel() { return game.find("Skin Progress Panel"); }
  SkinProgressV2Handler& handler() { return *panel().getComponent<SkinProgressV2Handler>(); }
  void Open() {
    panel().setActive(true);
    game.frames(1);
  }
  void Close() { panel().setActive(false); }
  // The store's picture of a skin.
  static const platform::Picture* Prize(bool bottle, int skin) {
    const fizzrun::UIManager& ui = *fizzrun::UIManager::instance;
    return (bottle ? ui.colas : ui.mints)[static_cast<std::size_t>(skin - 1)].get();
  }
  bool Shown(const char* name) { return game.find(name).activeInHierarchy(); }
  std::string Text(const char* name) { return game.find(name).getComponent<platform::Text>()->text; }
  float Fill(const char* name) {
    return game.find(name).getComponent<platform::Image>()->fillAmount;
  }

  fizzrun_test::GameScene game;
};

TEST_F(SkinProgressTest, TheMeterFillsFromWhereItWasLeftToAFullMeterAtOneHundredPercent) {
  struct Step {
    float progress;
    float fill;
    std::string label;
    bool buy;
  };
  // 200 a level against 500: 0.4, 0.8, then 1.2, which the label holds at 100%.
  const std::vector<Step> steps = {
      {200.0f, 0.4f, "40%", false}, {400.0f, 0.8f, "80%", false}, {600.0f, 1.0f, "100%", true}};
  float from = 0.0f;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    coins().progress_diamond = s.progress;
    // Each opening is a scene of its own, so the meter animates every time.
    handler().timeElapsed = 0.0f;
    Open();
    EXPECT_FLOAT_EQ(coins().fillPrev, from);
    game.frames(30);  // 0.5 s of the 1.2 s
    const float half = from + (s.progress / 500.0f - from) * (29.0f / 60.0f / 1.2f);
    EXPECT_NEAR(Fill("Candy Prize Fill"), std::min(half, 1.0f), 0.02f);
    game.frames(60);
    EXPECT_FLOAT_EQ(Fill("Candy Prize Fill"), s.fill);
    EXPECT_EQ(Text("Candy Percentage"), s.label);
    EXPECT_EQ(Shown("Candy Buy"), s.buy);
    EXPECT_EQ(Shown("Progress Next"), !s.buy);
    Close();
    from = s.fill;
  }
  // A full meter starts the next opening from empty.
  EXPECT_EQ(coins().fillCurrent, 0.0f);
}

TEST_F(SkinProgressTest, APercentageIsRoundedToAWholeNumber) {
  const std::vector<std::pair<float, std::string>> cases = {
      {45.6f, "46%"}, {45.4f, "45%"}, {0.0f, "0%"}, {99.5f, "100%"}, {12.5f, "13%"}};
  for (const auto& [percent, text] : cases) EXPECT_EQ(SkinProgressMeter::Percent(percent), text);
  EXPECT_EQ(SkinProgressMeter::Share(250.0f, 500.0f), 0.5f);
  // Without a price there is nothing to measure against: an empty meter, never infinity.
  EXPECT_EQ(SkinProgressMeter::Share(250.0f, 0.0f), 0.0f);
}

TEST_F(SkinProgressTest, TheParityOfTheSkinsHandedOutPicksTheGroupAndTheCandySetStandsInForAFullBottleSet) {
  struct Case {
    int mints, colas;
    bool bottle, allCandy;
    int prize;  // the skin whose picture the meter shows
  };
  const std::vector<Case> cases = {
      {0, 0, false, false, 2},
      {1, 0, true, false, 2},
      {1, 1, false, false, 3},
      {4, 3, true, false, 5},
      // Every bottle owned and an odd sum: the candy skin left is the prize, not bottle 10.
      {3, 8, false, false, 5},
      // Every candy owned: the all-candy notice, whatever the bottles hold.
      {8, 2, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mints) + ", " + std::to_string(c.colas));
    Own(c.mints, c.colas);
    coins().progress_diamond = 100.0f;
    Open();
    EXPECT_EQ(Shown("All Candy Owned"), c.allCandy);
    EXPECT_TRUE(Shown("Progress Next"));
    if (!c.allCandy) {
      EXPECT_EQ(Shown("Bottle Group"), c.bottle);
      EXPECT_EQ(Shown("Candy Group"), !c.bottle);
      const char* fill = c.bottle ? "Bottle Prize Fill" : "Candy Prize Fill";
      const auto* image = game.find(fill).getComponent<platform::Image>();
      EXPECT_EQ(image->picture.get(), Prize(c.bottle, c.prize));
      // The background takes the prize's colour: entry skin - 1 of the kind's list.
      const std::vector<std::string>& colors =
          c.bottle ? handler().ColaColor : handler().MintColor;
      const auto tint = fizzrun::ColorHelper::GetColorFromString(
          colors[static_cast<std::size_t>(c.prize - 1)]);
      ASSERT_TRUE(tint);
      const platform::Color shown =
          game.find("Progress Background").getComponent<platform::Image>()->color;
      EXPECT_EQ(shown.r, tint->r);
      EXPECT_EQ(shown.g, tint->g);
      EXPECT_EQ(shown.b, tint->b);
    }
    Close();
  }
}

TEST_F(SkinProgressTest, APurchaseDropsTheProgressOnlyWhenItHandsASkinOut) {
  // 700 against 500: the skin, and the 200 above the price gone with it.
  Own(0, 0);
  coins().progress_diamond = 700.0f;
  Open();
  EXPECT_TRUE(Shown("Candy Buy"));
  handler().BuyMintSkin();
  EXPECT_EQ(coins().enabledMint, MintVariants::Orange);
  EXPECT_EQ(coins().progress_diamond, 0.0f);
  Close();
  // Every candy skin owned: the candy buy hands nothing out and the balance stays.
  Own(8, 0);
  coins().progress_diamond = 700.0f;
  coins().fillCurrent = 0.6f;
  Open();
  handler().BuyMintSkin();
  EXPECT_EQ(coins().progress_diamond, 700.0f);
  EXPECT_EQ(coins().currentSkinMintIndex, 8);
  Close();
  // Both sets complete: no buy button at all, only the way on.
  Own(8, 8);
  Open();
  EXPECT_FALSE(Shown("Candy Buy"));
  EXPECT_TRUE(Shown("Progress Next"));
  handler().BuyColaSkin();
  EXPECT_EQ(coins().progress_diamond, 700.0f);
}

TEST_F(SkinProgressTest, AFullMeterIsSavedOnceHoweverLongItStaysOnScreen) {
  Own(0, 0);
  coins().progress_diamond = 600.0f;
  fizzrun_test::CountingStore* store = fizzrun_test::installCountingStore();
  handler().timeElapsed = 0.0f;
  Open();
  game.frames(80);  // the 1.2 s animation and a little more
  const int afterFilling = store->writes["CoinData"];
  game.frames(600);
  EXPECT_EQ(store->writes["CoinData"], afterFilling);
  // The opening's save, and the full meter's reset.
  EXPECT_EQ(afterFilling, 2);
  EXPECT_NE(store->texts["CoinData"].find("\"fillCurrent\":0,"), std::string::npos)
      << store->texts["CoinData"];
}

TEST_F(SkinProgressTest, TheDiamondPanelMeasuresTheBalanceAndBuysWithDiamonds) {
  platform::Scene& scene = game.loop().scene();
  platform::Object& root = scene.createObject("Diamond Progress");
  root.setActive(false);
  auto child = [&](const char* name) -> platform::Object& {
    platform::Object& o = scene.createObject(name);
    o.node().setParent(&root.node(), false);
    return o;
  };
  platform::Object& buy = child("Buy");
  platform::Object& next = child("Next");
  platform::Object& mystery = child("Mystery");
  auto& price = child("Price").addComponent<platform::Text>();
  auto& fill = child("Fill").addComponent<platform::Image>();
  auto& skin = child("Skin").addComponent<platform::Image>();
  auto& h = root.addComponent<SkinProgressHandler>();
  h.BtnBuy = platform::ObjectRef(&buy);
  h.BtnNext = platform::ObjectRef(&next);
  h.MysteryBG = platform::ObjectRef(&mystery);
  h.ProgressPrice = platform::Ref<platform::Text>(&price);
  h.Fill = platform::Ref<platform::Image>(&fill);
  h.Skin = platform::Ref<platform::Image>(&skin);

  coins().current_diamonds = 340.0f;
  root.setActive(true);
  EXPECT_EQ(price.text, "340 / 500");
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.68f);
  EXPECT_FALSE(buy.activeSelf());
  EXPECT_TRUE(next.activeSelf());
  EXPECT_FALSE(mystery.activeSelf());
  game.frames(61);
  EXPECT_TRUE(mystery.activeSelf());
  root.setActive(false);

  coins().current_diamonds = 1200.0f;
  root.setActive(true);
  EXPECT_TRUE(buy.activeSelf());
  EXPECT_FALSE(next.activeSelf());
  EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f);
  h.BuySkin();
  EXPECT_EQ(coins().enabledMint, MintVariants::Orange);
  EXPECT_EQ(price.text, "700 / 500");
  // The picture of the skin the following unlock hands out.
  EXPECT_EQ(skin.picture.get(), Prize(false, 3));
  EXPECT_FALSE(buy.activeSelf());
  game.frames(20);
  EXPECT_TRUE(next.activeSelf());
}

}  // namespace

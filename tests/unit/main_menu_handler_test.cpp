// The upgrade menu: prices from the list, the labels and looks drawn from CoinData, what an
// upgrade pays, raises and saves, and what it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "counting_store.h"
#include "data/data.h"
#include "data/save_persistence.h"
#include "loop_support.h"
#include "platform/scene/object.h"
#include "platform/services/haptics.h"
#include "platform/storage/field_json.h"
#include "platform/ui/text.h"
#include "ui/main_menu_handler.h"

namespace fizzrun_test {
namespace {

using fizzrun::CoinData;
using fizzrun::MainMenuHandler;

// Builds a menu scene by hand around the handler. SetUp puts the shared data blocks into a known
// state, a test then adjusts them, and Open() loads the scene, so whatever the handler should see
// on opening must be set before that call.
class MainMenuHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = installCountingStore();
    data.CoinData() = CoinData{};
    data.PlayerData().playerBalls = 1;
    data.EffectData().acUpgrade = false;
    // Non-zero on purpose, so that the test of the opening can see it drop to 0.
    data.CoinData().diamondCollectedPerLevel = 7.0f;
    // The loader is only registered here; Build runs when the scene loads, which leaves a test
    // time to change the blocks or `cost` first.
    loop.scene().setLoader([this](platform::Scene& scene) { Build(scene); });
  }
  void TearDown() override {
    // The blocks outlive the fixture, so balances and levels left here would carry over into later
    // tests.
    data.CoinData() = CoinData{};
    data.PlayerData().playerBalls = 1;
    platform::installKeyValueStore(platform::makeMemoryStore());
  }

  // Makes one object for each reference the handler holds. The labels whose names end in c are
  // second copies: the tests expect them to carry the same text as their partners.
  void Build(platform::Scene& scene) {
    platform::Object& menuObject = scene.createObject("Main Menu");
    MainMenuHandler& m = menuObject.addComponent<MainMenuHandler>();
    m.Cost = cost;
    m.MintOpen = &scene.createObject("Mint Open", &menuObject.node());
    m.MintClose = &scene.createObject("Mint Close", &menuObject.node());
    m.DiamondOpen = &scene.createObject("Diamond Open", &menuObject.node());
    m.DiamondClose = &scene.createObject("Diamond Close", &menuObject.node());
    const auto label = [&](const char* name) {
      return &scene.createObject(name, &menuObject.node()).addComponent<platform::Text>();
    };
    m.MintLvl = label("MintLvl");
    m.MintCost = label("MintCost");
    m.DiamondLvl = label("DiamondLvl");
    m.DiamondCost = label("DiamondCost");
    m.MintLvlc = label("MintLvlc");
    m.MintCostc = label("MintCostc");
    m.DiamondLvlc = label("DiamondLvlc");
    m.DiamondCostc = label("DiamondCostc");
    menu = &m;
  }
  // The scene loaded and through its first frame, as the menu opens.
  void Open() {
    // Loading runs Build, which sets `menu`; the frame after it lets the handler start and draw.
    loop.scene().load();
    runFrames(loop, 1);
    // Forgets any writes made while opening, so coinSaves() counts only what the test itself
    // causes.
    store->writes.clear();
  }
  // A block that was not written since Open() counts as 0.
  int coinSaves() { return store->writes["CoinData"]; }
  // Reads the saved text back into a fresh block, so a test can compare what was stored with what
  // is in memory. A text that does not parse fails the test but still returns the block.
  CoinData stored() {
    CoinData c;
    std::string problem;
    EXPECT_TRUE(platform::fieldsFromJson(store->getText("CoinData"), c, problem)) << problem;
    return c;
  }
  // Needs the open look shown and the closed one hidden. A false result therefore also covers both
  // being shown or both hidden, not just a proper closed look.
  bool mintOpen() const { return menu->MintOpen->activeSelf() && !menu->MintClose->activeSelf(); }
  bool diamondOpen() const {
    return menu->DiamondOpen->activeSelf() && !menu->DiamondClose->activeSelf();
  }

  fizzrun::Data data;
  std::vector<std::int32_t> cost{100, 200, 400};
  // Points to the store SetUp installed. TearDown installs another one, so use this only within a
  // test's body.
  CountingStore* store = nullptr;
  platform::FrameLoop loop;
  // Null until Open() has loaded the scene.
  MainMenuHandler* menu = nullptr;
};

TEST_F(MainMenuHandlerTest, PricesFollowTheListAndHoldAtItsLastEntry) {
  Open();
  // The list has three prices, so levels 0, 1 and 2 read 100, 200 and 400, and every later level
  // repeats 400.
  const std::int32_t expected[] = {100, 200, 400, 400, 400, 400};
  for (std::int32_t level = 0; level < 6; ++level)
    EXPECT_EQ(menu->Price(level), expected[level]) << "level " << level;
  // A level no save writes still finds a price.
  EXPECT_EQ(menu->Price(-3), 100);
  // The largest stored counter must hold at the last price too, without reading past the list.
  EXPECT_EQ(menu->Price(fizzrun::kStoredCounterMax), 400);
}

TEST_F(MainMenuHandlerTest, OpeningZeroesTheCollectedCountAndDrawsBothUpgrades) {
  data.CoinData().MintLvl = 0;
  // Level 4 lies past the three prices, so the cost drawn is the last one, 400.
  data.CoinData().DiamondLvl = 4;
  Open();
  EXPECT_EQ(data.CoinData().diamondCollectedPerLevel, 0.0f);
  EXPECT_EQ(data.CoinData().MintCost, 100);
  EXPECT_EQ(data.CoinData().DiamondCost, 400);
  // Labels count from 1 while the stored level counts from 0: level 0 reads "1" and level 4 reads
  // "5".
  for (const auto* label : {menu->MintLvl.get(), menu->MintLvlc.get()}) EXPECT_EQ(label->text, "1");
  for (const auto* label : {menu->MintCost.get(), menu->MintCostc.get()})
    EXPECT_EQ(label->text, "100");
  for (const auto* label : {menu->DiamondLvl.get(), menu->DiamondLvlc.get()})
    EXPECT_EQ(label->text, "5");
  for (const auto* label : {menu->DiamondCost.get(), menu->DiamondCostc.get()})
    EXPECT_EQ(label->text, "400");
}

TEST_F(MainMenuHandlerTest, TheLooksFollowTheBalanceEveryFrame) {
  struct Case {
    float diamonds;
    bool mint;     // the candy upgrade at level 0 costs 100
    bool diamond;  // the diamond upgrade at level 1 costs 200
  };
  data.CoinData().DiamondLvl = 1;
  Open();
  const Case cases[] = {
      {0, false, false}, {99.5f, false, false}, {100, true, false},  // exactly the price: open
      {199.99f, true, false}, {200, true, true}, {-50, false, false},
  };
  for (const Case& c : cases) {
    // Only the balance is written, with no call to the handler, so the looks can change only
    // through its own per-frame work.
    data.CoinData().current_diamonds = c.diamonds;
    runFrames(loop, 1);
    EXPECT_EQ(mintOpen(), c.mint) << c.diamonds;
    EXPECT_EQ(diamondOpen(), c.diamond) << c.diamonds;
  }
}

TEST_F(MainMenuHandlerTest, TheCandyUpgradeRaisesAndPaysInOneSave) {
  data.CoinData().current_diamonds = 350;
  Open();
  // Drops the requests made so far, leaving only the upgrade's own in the list taken below.
  platform::haptics().takeRecent();
  menu->UpgradeMint();
  // A reference to the live block, so the checks after each later upgrade see its new values.
  const CoinData& coins = data.CoinData();
  // 350 less the level 0 price of 100; the second upgrade then takes 200 and leaves 50.
  EXPECT_EQ(coins.current_diamonds, 250.0f);
  EXPECT_EQ(coins.MintLvl, 1);
  EXPECT_EQ(coins.MintCost, 200);
  EXPECT_EQ(data.PlayerData().playerBalls, 2);  // the run about to start
  EXPECT_EQ(menu->MintLvl->text, "2");
  EXPECT_EQ(menu->MintCostc->text, "200");
  EXPECT_TRUE(data.EffectData().acUpgrade);
  const std::vector<platform::HapticRequest> felt = platform::haptics().takeRecent();
  ASSERT_EQ(felt.size(), 1u);
  EXPECT_EQ(felt.front().impact, platform::HapticImpact::Medium);
  // One save holds the payment and the new level: a retry reloading the coin block, or a quit,
  // now keeps both.
  EXPECT_EQ(coinSaves(), 1);
  EXPECT_EQ(stored().current_diamonds, 250.0f);
  EXPECT_EQ(stored().MintLvl, 1);

  menu->UpgradeMint();
  EXPECT_EQ(coins.current_diamonds, 50.0f);
  EXPECT_EQ(coins.MintLvl, 2);
  EXPECT_EQ(coins.MintCost, 400);
  EXPECT_EQ(data.PlayerData().playerBalls, 3);
  EXPECT_EQ(stored().MintLvl, 2);
  // The diamond upgrade at the same level costs the same, and gives no balls.
  data.CoinData().current_diamonds = 1000;
  // No frame runs before the purchase, so the 400 charged must come from level 2 itself and not
  // from the 100 drawn for level 0: 1000 - 400 = 600.
  data.CoinData().DiamondLvl = 2;
  menu->UpgradeDiamond();
  EXPECT_EQ(coins.current_diamonds, 600.0f);
  EXPECT_EQ(coins.DiamondLvl, 3);
  EXPECT_EQ(menu->DiamondLvl->text, "4");
  EXPECT_EQ(data.PlayerData().playerBalls, 3);
  EXPECT_EQ(stored().DiamondLvl, 3);
}

TEST_F(MainMenuHandlerTest, AnUpgradeTheBalanceDoesNotCoverBuysNothing) {
  // Half a diamond short of the cheapest price. The upgrades are called directly, so the handler
  // itself has to refuse, whatever the looks show.
  data.CoinData().current_diamonds = 99.5f;
  Open();
  menu->UpgradeMint();
  menu->UpgradeDiamond();
  const CoinData& coins = data.CoinData();
  EXPECT_EQ(coins.current_diamonds, 99.5f);
  EXPECT_EQ(coins.MintLvl, 0);
  EXPECT_EQ(coins.DiamondLvl, 0);
  EXPECT_EQ(data.PlayerData().playerBalls, 1);
  EXPECT_FALSE(data.EffectData().acUpgrade);
  EXPECT_EQ(coinSaves(), 0);
}

TEST_F(MainMenuHandlerTest, TheStartingBallsStayWithinTheCountsBound) {
  data.CoinData().current_diamonds = 10000;
  // One purchase takes level 998 to 999 and the balls to kMostBalls, although the fixture set them
  // to 1: the count follows the level.
  data.CoinData().MintLvl = 998;
  Open();
  menu->UpgradeMint();  // the last ball there is to buy
  EXPECT_EQ(data.CoinData().MintLvl, 999);
  EXPECT_EQ(data.PlayerData().playerBalls, MainMenuHandler::kMostBalls);
  EXPECT_EQ(data.CoinData().current_diamonds, 9600.0f);
  // A further level would start the run with no more balls: it is not sold.
  runFrames(loop, 1);
  // The balance of 9600 still covers the price of 400, so only the bound on balls can close the
  // look.
  EXPECT_FALSE(mintOpen());
  menu->UpgradeMint();
  EXPECT_EQ(data.CoinData().MintLvl, 999);
  EXPECT_EQ(data.CoinData().current_diamonds, 9600.0f);
  EXPECT_EQ(data.PlayerData().playerBalls, MainMenuHandler::kMostBalls);
  // The one save belongs to the first purchase; the refused one wrote nothing.
  EXPECT_EQ(coinSaves(), 1);
}

}  // namespace
}  // namespace fizzrun_test

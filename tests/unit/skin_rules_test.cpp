// The rules for skins and balances, through GameStateManager's operations and below it: what each
// unlock buys and debits, what it announces in which order, what it saves, and the stored state
// announced after a load.
#include "data/skin_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "counting_store.h"
#include "data/data.h"
#include "flow/game_state_manager.h"
#include "loop_support.h"
#include "platform/storage/key_value_store.h"

namespace fizzrun_test {
namespace {

using fizzrun::CoinData;
using fizzrun::Data;
using fizzrun::GameStateManager;
using fizzrun::SkinRules;
using fizzrun::GameDataTypes::ColaVariants;
using fizzrun::GameDataTypes::MintVariants;

// Turns the game state manager's four events into lines of text in one list, so a test can compare
// what was announced, with which value and in which order, in a single expectation.
struct Announcements : platform::Component {
  explicit Announcements(Log& log) : log_(&log) {}
  void onSetUp() override {
    GameStateManager::mintChangedEvent().add(*this, [this](MintVariants v) {
      log_->push_back("mint " + std::to_string(static_cast<int>(v)));
    });
    GameStateManager::colaChangedEvent().add(*this, [this](ColaVariants v) {
      log_->push_back("cola " + std::to_string(static_cast<int>(v)));
    });
    GameStateManager::storeUpdateEvent().add(*this, [this] { log_->push_back("store"); });
    // The balance is cut to a whole number for the log, so 200.0 reads "diamonds 200" and a
    // fraction would not show; tests that care about fractions compare the balance itself.
    GameStateManager::diamondsChangedEvent().add(
        *this, [this](float d) { log_->push_back("diamonds " + std::to_string(int(d))); });
  }
  // Borrowed from the fixture, which must keep the log alive for as long as the scene that holds
  // this component.
  Log* log_;
};

class SkinRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = installCountingStore();
    data.CoinData() = CoinData{};
    data.CoinData().unlockedMints[1] = true;
    data.CoinData().unlockedColas[1] = true;
    data.EffectData().acSkinPurchase = false;
    // The builder stays with the scene, so a reload makes a fresh manager and listener through it.
    // It leaves the coin data alone, which is how a test can set a state first and then see it
    // announced by a reload.
    loop.scene().setLoader([this](platform::Scene& scene) {
      scene.createObject("GameStateManager").addComponent<GameStateManager>().diamondUnlockPrice =
          1000.0f;
      scene.createObject("Listener").addComponent<Announcements>(log);
    });
    loop.scene().load();
    runFrames(loop, 2);  // past the stored state's announcement
    // What set-up itself announced and saved is dropped here, so each test's log and save counts
    // start from nothing.
    log.clear();
    store->writes.clear();
  }
  // Skin rules reach the coin data without being handed this fixture's object, so the balances and
  // the counting store are put back to neutral for whatever test runs next.
  void TearDown() override {
    data.CoinData() = CoinData{};
    platform::installKeyValueStore(platform::makeMemoryStore());
  }

  GameStateManager& manager() { return *GameStateManager::instance; }
  CoinData& coins() { return data.CoinData(); }
  // A key that was never written counts as 0, which lets the refused cases expect zero saves right
  // after the counts are cleared.
  int coinSaves() { return store->writes["CoinData"]; }

  // Members are destroyed in reverse order, so the loop and its scene go first, while the log and
  // data that its components use still exist. Keep the loop last.
  Data data;
  Log log;
  CountingStore* store = nullptr;
  platform::FrameLoop loop;
};

TEST_F(SkinRulesTest, UnlockEdgeCases) {
  enum class Op { Mint, Cola, MintProgress, ColaProgress };
  // One unlock: the balances and counters before it, then everything expected after it. A counter
  // holds how many skins were unlocked beyond the first, so the next skin is counter + 2: with
  // counter 3 and 1500 progress, skin 5 is flagged and selected, the counter becomes 4 and 500
  // progress remains.
  struct Case {
    const char* name;
    Op op;
    float diamonds, progress;
    int mintCounter, colaCounter;
    // After:
    float diamondsAfter, progressAfter;
    int mintCounterAfter, colaCounterAfter;
    int mintAfter, colaAfter;  // selected skins
    int flagSet;               // the flag that became set, -1 for none
    bool sound;
    int saves;
  };
  const std::vector<Case> cases = {
      {"the first candy skin from the store", Op::Mint, 1000, 0, 0, 0, 0, 0, 1, 0, 2, 1, 2, true,
       3},
      {"half a diamond short", Op::Mint, 999.5f, 0, 0, 0, 999.5f, 0, 0, 0, 1, 1, -1, false, 0},
      {"a bottle skin with the progress balance", Op::ColaProgress, 5000, 1000, 0, 0, 5000, 0, 0, 1,
       1, 2, 2, true, 3},
      {"a candy skin with the progress balance", Op::MintProgress, 0, 1500, 3, 0, 0, 500, 4, 0, 5,
       1, 5, true, 3},
      {"the last bottle skin", Op::Cola, 1000, 0, 0, 7, 0, 0, 0, 8, 1, 9, 9, true, 3},
      // Every skin owned: there is no next skin, and nothing is paid, played or saved.
      {"candy, all owned", Op::Mint, 5000, 0, 8, 0, 5000, 0, 8, 0, 1, 1, -1, false, 0},
      {"bottle, all owned", Op::Cola, 5000, 0, 0, 8, 5000, 0, 0, 8, 1, 1, -1, false, 0},
      {"candy progress, all owned", Op::MintProgress, 0, 5000, 8, 0, 0, 5000, 8, 0, 1, 1, -1, false,
       0},
      {"bottle progress, all owned", Op::ColaProgress, 0, 5000, 0, 8, 0, 5000, 0, 8, 1, 1, -1,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from default coin data, not from the fixture's, so a refused unlock is
    // expected to leave skin 1 selected for both kinds.
    coins() = CoinData{};
    coins().current_diamonds = c.diamonds;
    coins().progress_diamond = c.progress;
    coins().currentSkinMintIndex = c.mintCounter;
    coins().currentColaIndex = c.colaCounter;
    data.EffectData().acSkinPurchase = false;
    store->writes.clear();
    // Copies, not references: the flags are compared with them after the unlock, so exactly one
    // may have changed, or none when the case is refused.
    const std::vector<bool> mintsBefore = coins().unlockedMints;
    const std::vector<bool> colasBefore = coins().unlockedColas;
    switch (c.op) {
      case Op::Mint:
        manager().UnlockMintSkin();
        break;
      case Op::Cola:
        manager().UnlockColaSkin();
        break;
      case Op::MintProgress:
        manager().UnlockMintProgressSkin();
        break;
      case Op::ColaProgress:
        manager().UnlockColaProgressSkin();
        break;
    }
    EXPECT_FLOAT_EQ(coins().current_diamonds, c.diamondsAfter);
    EXPECT_FLOAT_EQ(coins().progress_diamond, c.progressAfter);
    EXPECT_EQ(coins().currentSkinMintIndex, c.mintCounterAfter);
    EXPECT_EQ(coins().currentColaIndex, c.colaCounterAfter);
    EXPECT_EQ(static_cast<int>(coins().enabledMint), c.mintAfter);
    EXPECT_EQ(static_cast<int>(coins().enabledCola), c.colaAfter);
    const bool candy = c.op == Op::Mint || c.op == Op::MintProgress;
    const std::vector<bool>& flags = candy ? coins().unlockedMints : coins().unlockedColas;
    std::vector<bool> expected = candy ? mintsBefore : colasBefore;
    if (c.flagSet >= 0) expected[static_cast<std::size_t>(c.flagSet)] = true;
    EXPECT_EQ(flags, expected);
    // Flags are indexed by skin number, 0 to 9. With counter 8 the next skin would be 10, and a
    // missing bound could grow the list instead of failing.
    EXPECT_EQ(flags.size(), 10u) << "no flag past the end";
    EXPECT_EQ(data.EffectData().acSkinPurchase, c.sound);
    EXPECT_EQ(coinSaves(), c.saves);
  }
}

// The debit is announced before the new skin, and each is followed by a store refresh. The saved
// text is checked as well, because a save made before the counter or the balance changed would
// lose part of the purchase on the next start.
TEST_F(SkinRulesTest, AnUnlockAnnouncesInOrderAndItsLastSaveHoldsTheFinalState) {
  coins().current_diamonds = 1200;
  manager().UnlockColaSkin();
  EXPECT_EQ(log, (Log{"diamonds 200", "store", "cola 2", "store"}));
  const std::string saved = store->texts["CoinData"];
  EXPECT_NE(saved.find("\"currentColaIndex\":1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"current_diamonds\":200"), std::string::npos) << saved;
}

TEST_F(SkinRulesTest, TheRulesNeedNoStateMachine) {
  // The screens and the run reach the rules below the state machine; they work without one.
  EXPECT_FLOAT_EQ(SkinRules::UnlockPrice(), 1000.0f) << "the state machine's price, shared";
  // The price is read from the manager at each call, so a change to its field counts at once.
  manager().diamondUnlockPrice = 900.0f;
  EXPECT_FLOAT_EQ(SkinRules::UnlockPrice(), 900.0f);
  loop.scene().destroyNow(GameStateManager::instance->object());
  ASSERT_EQ(GameStateManager::instance, nullptr);
  EXPECT_FLOAT_EQ(SkinRules::UnlockPrice(), 0.0f) << "no price from a destroyed state machine";
  coins().current_diamonds = 1200;
  SkinRules::UnlockColaSkin(1000.0f);
  SkinRules::UnlockColaSkin(1000.0f);  // 200 left: short
  SkinRules::SetProgressDiamonds(50.0f);
  // The first unlock pays 1000 of 1200 and the second is refused without a line. The last line
  // comes from setting the progress balance, yet it carries the spendable 200, not the 50.
  EXPECT_EQ(log, (Log{"diamonds 200", "store", "cola 2", "store", "diamonds 200"}));
  EXPECT_TRUE(data.EffectData().acSkinPurchase);
  // Three saves for the unlock that went through, none for the refused one and one for the
  // progress balance.
  EXPECT_EQ(coinSaves(), 4);
}

// Progress is 1 short of the price of 1000, and the 5000 spendable diamonds must not make up for
// it.
TEST_F(SkinRulesTest, AShortBalanceAnnouncesNothing) {
  coins().progress_diamond = 999;
  coins().current_diamonds = 5000;
  manager().UnlockMintProgressSkin();
  EXPECT_TRUE(log.empty());
}

// Both ways of paying advance the same counter, so the second unlock hands out skin 3 instead of
// skin 2 again, each paid from its own balance.
TEST_F(SkinRulesTest, StoreAndProgressShareTheCounter) {
  coins().current_diamonds = 1000;
  coins().progress_diamond = 1000;
  manager().UnlockMintSkin();
  EXPECT_EQ(coins().enabledMint, MintVariants::Orange);
  manager().UnlockMintProgressSkin();
  EXPECT_EQ(coins().enabledMint, MintVariants::Apple);
  EXPECT_TRUE(coins().unlockedMints[2] && coins().unlockedMints[3]);
}

TEST_F(SkinRulesTest, SettersAnnounceAndSave) {
  coins().current_diamonds = 40;
  manager().SetProgressDiamonds(700);
  manager().SetDiamonds(90);
  manager().SetMintVariant(5);  // owned or not: ownership is the store's business
  manager().SetColaVariant(ColaVariants::Grape);
  // Setting the progress balance announces the unchanged 40 spendable diamonds, so the 700 has to
  // be checked on the data below.
  EXPECT_EQ(log, (Log{"diamonds 40", "diamonds 90", "mint 5", "store", "cola 3", "store"}));
  EXPECT_EQ(coins().enabledMint, MintVariants::Kiwi);
  EXPECT_FLOAT_EQ(coins().progress_diamond, 700);
  EXPECT_EQ(coinSaves(), 4);
}

// A number no skin has, from a binding or a script, would be stored and refused at the next
// start: it selects nothing, announces nothing and saves nothing.
TEST_F(SkinRulesTest, ANumberThatNamesNoSkinChangesNothing) {
  coins().enabledMint = MintVariants::Grape;
  coins().enabledCola = ColaVariants::LemonLime;
  // Just below the first skin, negative, just past the ninth, further out, and the largest int,
  // where adding to the number before checking it would overflow.
  for (int skin : {0, -1, 10, 12, 2147483647}) {
    SCOPED_TRACE(skin);
    manager().SetMintVariant(skin);
    manager().SetColaVariant(skin);
    EXPECT_EQ(coins().enabledMint, MintVariants::Grape);
    EXPECT_EQ(coins().enabledCola, ColaVariants::LemonLime);
  }
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(coinSaves(), 0);
}

TEST_F(SkinRulesTest, TheStoredStateIsAnnouncedAHundredthOfASecondAfterSetUp) {
  coins().enabledMint = MintVariants::Grape;
  coins().enabledCola = ColaVariants::LemonLime;
  coins().current_diamonds = 321;
  loop.scene().reloadNow();
  log.clear();
  // The frame that runs set-up does not count towards the delay: the next one reaches 0.009 s, and
  // 0.002 s more makes 0.011 s, past the hundredth.
  runFrames(loop, 1, 0.005f);  // set-up, before the first frame
  runFrames(loop, 1, 0.009f);
  EXPECT_TRUE(log.empty()) << "0.009 s after set-up is too early";
  runFrames(loop, 1, 0.002f);
  EXPECT_EQ(log, (Log{"mint 6", "store", "cola 4", "store", "diamonds 321"}));
  runFrames(loop, 10);
  EXPECT_EQ(log.size(), 5u) << "once per scene load";
}

}  // namespace
}  // namespace fizzrun_test

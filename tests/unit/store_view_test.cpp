// The skin store's view in the game scene: what each redraw shows for the coin block (prices and
// affordability, complete sets, owned, locked and selected skins, previews), within the nine
// skins whatever length the stored flags or a selection bring; the next skin's picture; and the
// glow that an unlock or a shine plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/skin_rules.h"
#include "game_scene_support.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/player_behavior.h"
#include "ui/shine_behavior.h"
#include "ui/ui_manager.h"

namespace {

using fizzrun::GameDataTypes::ColaVariants;
using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::MintVariants;
using fizzrun_test::GameScene;

fizzrun::UIManager& uiManager() { return *fizzrun::UIManager::instance; }

class StoreView : public ::testing::Test {
 protected:
  void SetUp() override {
    game.load();
    ASSERT_TRUE(game.until(GameState::MainMenu));
    price = fizzrun::SkinRules::UnlockPrice();
    ASSERT_GT(price, 1.0f);
  }
  fizzrun::CoinData& coins() { return game.data.CoinData(); }
  platform::Button& mintButton(int skin) { return *uiManager().mintStoreButtons[skin - 1]; }
  bool iconShown(const platform::Button& b) { return b.node().child(0)->object().activeSelf(); }
  // Each candy button's look, one letter a skin: S selected, U owned, L locked.
  std::string mintLooks() {
    std::string out;
    for (int k = 1; k <= 9; ++k) {
      const platform::Button& b = mintButton(k);
      const platform::Picture* p = b.normalPicture.get();
      out += p == uiManager().storeSelected.get()   ? 'S'
             : p == uiManager().storeUnlocked.get() ? 'U'
             : p == uiManager().storeLocked.get()   ? 'L'
                                                    : '?';
      // Only owned skins can be pressed, and only they show their icon.
      EXPECT_EQ(b.interactable, out.back() != 'L') << "skin " << k;
      EXPECT_EQ(iconShown(b), out.back() != 'L') << "skin " << k;
    }
    return out;
  }

  GameScene game;
  float price = 0.0f;
};

TEST_F(StoreView, RedrawsEachSkinFromTheCoinBlock) {
  struct Case {
    const char* what;
    std::vector<bool> flags;
    int enabled;
    const char* looks;
    bool unlockShown;
  };
  const std::vector<bool> all(10, true);
  std::vector<bool> twelve(12, true);
  twelve[10] = twelve[11] = false;
  const Case cases[] = {
      {"only the default, in use",
       {false, true, false, false, false, false, false, false, false, false},
       1,
       "SLLLLLLLL",
       true},
      {"three owned, the third in use",
       {false, true, true, true, false, false, false, false, false, false},
       3,
       "UUSLLLLLL",
       true},
      {"all nine owned: nothing left to unlock", all, 9, "UUUUUUUUS", false},
      // A stored record of another length: what counts is the nine skins.
      {"a short stored array all set", std::vector<bool>(5, true), 2, "USUULLLLL", true},
      {"a long stored array, the nine set", twelve, 1, "SUUUUUUUU", false},
      // A selection that is no skin marks none and leaves the preview.
      {"a selection of 0",
       {false, true, true, false, false, false, false, false, false, false},
       0,
       "UULLLLLLL",
       true},
      {"a selection of 12",
       {false, true, true, false, false, false, false, false, false, false},
       12,
       "UULLLLLLL",
       true},
      // A selected skin that is not owned stays locked.
      {"a selection not owned",
       {false, true, false, false, false, false, false, false, false, false},
       4,
       "ULLLLLLLL",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    coins().unlockedMints = c.flags;
    coins().enabledMint = static_cast<MintVariants>(c.enabled);
    uiManager().mintShow->picture = uiManager().mints[0];
    uiManager().UpdateStoreUI();
    EXPECT_EQ(mintLooks(), c.looks);
    EXPECT_EQ(uiManager().mintUnlockButton->object().activeSelf(), c.unlockShown);
    const bool isSkin = c.enabled >= 1 && c.enabled <= 9;
    EXPECT_EQ(uiManager().mintShow->picture.get(),
              (isSkin ? uiManager().mints[c.enabled - 1] : uiManager().mints[0]).get());
    // The bottle's set is its own.
    EXPECT_TRUE(uiManager().colaUnlockButton->object().activeSelf());
  }
}

TEST_F(StoreView, UnlocksArePressableOnlyWhenTheBalanceCoversThePrice) {
  struct Case {
    float balance;
    bool pressable;
    float labelAlpha;
  };
  for (const Case c :
       {Case{price - 0.5f, false, 0.5f}, Case{price, true, 1.0f}, Case{0.0f, false, 0.5f}}) {
    coins().current_diamonds = c.balance;
    uiManager().UpdateStoreUI();
    for (platform::Button* unlock :
         {uiManager().mintUnlockButton.get(), uiManager().colaUnlockButton.get()}) {
      EXPECT_EQ(unlock->interactable, c.pressable) << c.balance;
      const auto* label = unlock->node().child(0)->object().getComponent<platform::Text>();
      EXPECT_EQ(label->text, std::to_string(static_cast<int>(price))) << c.balance;
      EXPECT_FLOAT_EQ(label->color.a, c.labelAlpha) << c.balance;
    }
  }
}

TEST_F(StoreView, ShortListsAreDrawnAsFarAsTheyGo) {
  uiManager().mintStoreButtons.resize(4);
  uiManager().mints.resize(2);
  coins().unlockedMints = std::vector<bool>(10, true);
  coins().enabledMint = MintVariants::Lemon;
  uiManager().UpdateStoreUI();  // skin 9 has neither a button nor a picture here
  EXPECT_EQ(mintButton(4).normalPicture.get(), uiManager().storeUnlocked.get());
}

TEST_F(StoreView, TheNextSkinsPictureComesFromTheUnlockCounter) {
  struct Case {
    int counter;
    int picture;  // index into mints; -1 for none
  };
  for (const Case c :
       {Case{0, 1}, Case{3, 4}, Case{7, 8}, Case{8, -1}, Case{-1, -1}, Case{40, -1}}) {
    coins().currentSkinMintIndex = c.counter;
    coins().currentColaIndex = c.counter;
    EXPECT_EQ(uiManager().GetMintImage(),
              c.picture < 0 ? nullptr : uiManager().mints[c.picture].get())
        << c.counter;
    EXPECT_EQ(uiManager().GetColaImage(),
              c.picture < 0 ? nullptr : uiManager().colas[c.picture].get())
        << c.counter;
  }
}

TEST_F(StoreView, AnUnlockSelectsTheNewSkinAndShinesOnIt) {
  fizzrun::ShineBehavior& glow = *uiManager().shinne;
  platform::Node* parked = &glow.node().parent()->object().node();
  coins().current_diamonds = price;
  game.data.GameStateData().currentState = GameState::Skins;
  game.frames(1);
  fizzrun::SkinRules::UnlockMintSkin(price);
  EXPECT_EQ(mintLooks(), "USLLLLLLL");
  EXPECT_EQ(uiManager().mintShow->picture.get(), uiManager().mints[1].get());
  EXPECT_FALSE(uiManager().mintUnlockButton->interactable) << "nothing left to pay with";
  ASSERT_TRUE(glow.targetImage);
  EXPECT_EQ(&glow.targetImage->node(), mintButton(2).node().child(0));
  EXPECT_TRUE(glow.isRoutineRunning("Shine"));
  EXPECT_TRUE(glow.isRoutineRunning("Rotate"));
  // Above every button while it pops.
  EXPECT_EQ(glow.node().parent(), mintButton(2).node().parent());
  // Two pops, a fade, and it is parked again, out of sight.
  game.frames(static_cast<int>(60.0f * (2.0f / glow.popSpeed + 1.0f / glow.fadeAwaySpeed)) + 5);
  EXPECT_FALSE(glow.isRoutineRunning("Shine"));
  EXPECT_FALSE(glow.isRoutineRunning("Rotate"));
  EXPECT_EQ(glow.node().parent(), parked);
  EXPECT_EQ(glow.rectTransform->anchoredPosition(), platform::Vec2(9999.0f));
  // Picking an owned skin shines nothing: only a new skin does.
  fizzrun::SkinRules::SetMintVariant(MintVariants::Mint);
  EXPECT_FALSE(glow.isRoutineRunning("Shine"));
}

TEST_F(StoreView, ASecondShineParksTheFirstAndPlaysOnTheNewIcon) {
  fizzrun::ShineBehavior& glow = *uiManager().shinne;
  coins().unlockedColas = std::vector<bool>(10, true);
  game.data.GameStateData().currentState = GameState::Skins;
  uiManager().SetIsMint(false);
  game.frames(2);
  uiManager().ShineCola(ColaVariants::Orange);
  game.frames(3);
  const platform::Vec2 grown = glow.rectTransform->sizeDelta();
  EXPECT_NE(grown, glow.sizeRotating) << "the first is popping";
  uiManager().ShineCola(ColaVariants::Grape);
  EXPECT_EQ(&glow.targetImage->node(), uiManager().colaStoreButtons[2]->node().child(0));
  EXPECT_EQ(glow.rectTransform->sizeDelta(), glow.sizeRotating) << "the second starts from the start";
  EXPECT_TRUE(glow.isRoutineRunning("Shine"));
  // Out of the nine, or a kind's list without that button: nothing plays.
  glow.Cleanup();
  uiManager().ShineMint(static_cast<MintVariants>(0));
  uiManager().ShineCola(static_cast<ColaVariants>(10));
  EXPECT_FALSE(glow.isRoutineRunning("Shine"));
}

TEST_F(StoreView, TheTabsShowOneKindAtATime) {
  uiManager().SetIsMint(false);
  EXPECT_FALSE(uiManager().mintPanel->activeSelf());
  EXPECT_TRUE(uiManager().colaPanel->activeSelf());
  uiManager().SetIsMint(true);
  EXPECT_TRUE(uiManager().mintPanel->activeSelf());
  EXPECT_FALSE(uiManager().colaPanel->activeSelf());
}

TEST_F(StoreView, ABottleSkinBeyondTheNineKeepsTheBottlesLook) {
  // The bottle's children are its nine looks and then the jump target: a tenth "skin" would
  // have hidden every look.
  fizzrun::SkinRules::SetColaVariant(ColaVariants::Grape);
  fizzrun::PlayerBehavior::instance->ChangeCola(static_cast<ColaVariants>(10));
  EXPECT_TRUE(game.find("Cola Bottle/Grape").activeSelf());
}

}  // namespace

// The screen flow in the game scene: which panels each state shows, the delayed game-over and
// level-clear panels (with the fizz's show, the confetti and the counters moving on), the level
// strip, the diamond counters, the panel registry and the manager's listeners across reloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content_support.h"
#include "data/game_state_events.h"
#include "game_scene_support.h"
#include "platform/content/content_document.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/player_behavior.h"
#include "ui/converter_helper.h"
#include "ui/ui_enumerator.h"
#include "ui/ui_manager.h"

namespace {

using fizzrun::GameDataTypes::GameState;
using fizzrun::GameDataTypes::UIPanel;
using fizzrun_test::GameScene;

std::set<UIPanel> shownPanels(const fizzrun::Data& data) {
  std::set<UIPanel> out;
  const auto& panels = data.UIData().uiPanels;
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (panels[i] && panels[i]->activeSelf()) out.insert(static_cast<UIPanel>(i));
  return out;
}

fizzrun::UIManager& manager() { return *fizzrun::UIManager::instance; }

TEST(ScreenFlow, EachStateShowsItsPanels) {
  GameScene game;
  game.load();
  struct Case {
    GameState state;
    std::set<UIPanel> panels;
  };
  const Case cases[] = {
      {GameState::MainMenu, {UIPanel::MainMenu, UIPanel::ingamepanel}},
      {GameState::Skins, {UIPanel::SkinsBGPanel, UIPanel::SkinsPanel}},
      {GameState::Gameplay, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      // The jump and the detonation leave the run's panels as they are.
      {GameState::Jump, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      {GameState::Wait, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      {GameState::PreDet, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      {GameState::Detonate, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      {GameState::Restart, {}},
      {GameState::MainMenu, {UIPanel::MainMenu, UIPanel::ingamepanel}},
      {GameState::None, {}},
      // Game over and level clear hide everything at once; their panels come later.
      {GameState::Gameplay, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      {GameState::GameOver, {}},
      {GameState::Gameplay, {UIPanel::ingamepanel, UIPanel::GameplayPanel}},
      {GameState::LevelClear, {}},
      // A value no state names changes nothing.
      {GameState::MainMenu, {UIPanel::MainMenu, UIPanel::ingamepanel}},
      {static_cast<GameState>(42), {UIPanel::MainMenu, UIPanel::ingamepanel}},
  };
  // The manager's late step alone, so no other component reacts to the states set here.
  for (const Case& c : cases) {
    game.data.GameStateData().currentState = c.state;
    manager().onLateStep();
    EXPECT_EQ(shownPanels(game.data), c.panels) << "state " << static_cast<int>(c.state);
    EXPECT_EQ(manager().lastState, c.state);
  }
  EXPECT_EQ(game.data.UIData().currentlyActivePanel, UIPanel::MainMenu);
}

TEST(ScreenFlow, AStateChangedAndChangedBackWithinAFrameIsNeverSeen) {
  GameScene game;
  game.load();
  ASSERT_TRUE(game.until(GameState::MainMenu));
  game.frames(1);
  game.data.GameStateData().currentState = GameState::Skins;
  game.data.GameStateData().currentState = GameState::MainMenu;
  // Hidden by hand: only a change the manager sees would renew the panels.
  manager().GetUIPanel(UIPanel::SkinsPanel)->setActive(true);
  game.frames(1);
  EXPECT_TRUE(manager().GetUIPanel(UIPanel::SkinsPanel)->activeSelf());
  EXPECT_EQ(manager().lastState, GameState::MainMenu);
}

TEST(ScreenFlow, TheRegistryStartsWithAnEmptySlotAndRenewHidesEveryPanel) {
  GameScene game;
  game.load();
  const auto& panels = game.data.UIData().uiPanels;
  ASSERT_EQ(panels.size(), 10u);
  ASSERT_TRUE(panels[0]);
  EXPECT_EQ(panels[0]->node().childCount(), 0) << "no authored panel in slot 0";
  EXPECT_EQ(panels[static_cast<int>(UIPanel::GameOverPanel)].get(), &game.find("Game Over Panel"));
  for (const auto& p : panels) p->setActive(true);
  manager().Renew();
  EXPECT_TRUE(shownPanels(game.data).empty());
  EXPECT_EQ(manager().GetUIPanel(static_cast<UIPanel>(10)), nullptr);
  EXPECT_EQ(manager().GetUIPanel(static_cast<UIPanel>(-1)), nullptr);
}

// Frames until the panel shows; the scaled seconds that took, or -1 past `limit` seconds.
float secondsUntilShown(GameScene& game, UIPanel panel, float limit) {
  const double start = game.loop().time().time;
  while (game.loop().time().time - start < limit) {
    if (manager().GetUIPanel(panel)->activeSelf())
      return static_cast<float>(game.loop().time().time - start);
    game.frames(1);
  }
  return -1.0f;
}

TEST(ScreenFlow, AFallShowsTheGameOverPanelOneFrameLaterAndReportsTheFailure) {
  GameScene game;
  game.load();
  ASSERT_TRUE(game.until(GameState::MainMenu));
  game.data.GameStateData().currentState = GameState::Gameplay;
  game.frames(10);
  fizzrun::PlayerBehavior::instance->Fell(platform::Vec3(2.0f, 3.0f, 0.0f));
  game.frames(1);  // the late step sees GameOver and starts the wait
  EXPECT_FALSE(manager().GetUIPanel(UIPanel::GameOverPanel)->activeSelf());
  game.frames(1);
  EXPECT_TRUE(manager().GetUIPanel(UIPanel::GameOverPanel)->activeSelf());
  EXPECT_EQ(game.data.UIData().currentlyActivePanel, UIPanel::GameOverPanel);
  EXPECT_EQ(game.data.LevelData().continousLevel, 0) << "a lost level stays the level";
}

TEST(ScreenFlow, APowerAboveOneStillShowsThePanelsWithinTheDelay) {
  // Upgrades and levels that reach few balls give shares far above 1; the wait is the fizz's
  // show, which is at its longest at 1.
  for (const GameState end : {GameState::GameOver, GameState::LevelClear}) {
    GameScene game;
    game.load();
    ASSERT_TRUE(game.until(GameState::MainMenu));
    const float delay = manager().gameOverDelay;
    ASSERT_GT(delay, 0.0f);
    game.data.PlayerData().forceMult = 40.0f;
    game.data.GameStateData().currentState = end;
    const UIPanel panel = end == GameState::GameOver ? UIPanel::GameOverPanel : UIPanel::LevelClear;
    const float shown = secondsUntilShown(game, panel, 3.0f * delay);
    EXPECT_GE(shown, delay - 0.05f) << static_cast<int>(end);
    EXPECT_LE(shown, delay + 0.05f) << static_cast<int>(end);
  }
}

TEST(ScreenFlow, TheLevelClearPanelWaitsForTheFizzHeadToStopRising) {
  GameScene game;
  game.load();
  ASSERT_TRUE(game.until(GameState::MainMenu));
  fizzrun::FizzBehavior& fizz = *fizzrun::PlayerBehavior::instance->fizz;
  // At full power the head rises for 1 / headPushSpeed seconds, longer than the delay.
  ASSERT_GT(1.0f / fizz.headPushSpeed, manager().gameOverDelay);
  game.data.PlayerData().forceMult = 1.0f;
  fizz.FireFizz(1.0f);
  game.data.GameStateData().currentState = GameState::LevelClear;
  const float shown = secondsUntilShown(game, UIPanel::LevelClear, 5.0f);
  EXPECT_FALSE(fizz.isRising());
  EXPECT_GE(shown, 1.0f / fizz.headPushSpeed - 0.05f);
  EXPECT_LE(shown, 1.0f / fizz.headPushSpeed + 0.1f);
}

TEST(ScreenFlow, ConfettiOnlyAboveFourFifths) {
  struct Case {
    float forceMult;
    bool confetti;
  };
  for (const Case c : {Case{0.8f, false}, Case{0.81f, true}, Case{3.0f, true}}) {
    GameScene game;
    game.load();
    ASSERT_TRUE(game.until(GameState::MainMenu));
    game.data.PlayerData().forceMult = c.forceMult;
    game.data.GameStateData().currentState = GameState::LevelClear;
    ASSERT_GE(secondsUntilShown(game, UIPanel::LevelClear, 5.0f), 0.0f);
    for (const platform::ObjectRef& o : manager().confetti)
      EXPECT_EQ(o->activeSelf(), c.confetti) << c.forceMult;
    // The win is reported and the counters move on once, before the panel shows.
    EXPECT_EQ(game.data.LevelData().continousLevel, 1);
    EXPECT_EQ(game.data.LevelData().currentLevel, 1);
  }
}

TEST(ScreenFlow, TheLevelClearPanelSaysHowTheRunWent) {
  GameScene game;
  game.load();
  ASSERT_TRUE(game.until(GameState::MainMenu));
  game.data.PlayerData().playerBalls = 51;
  game.data.CoinData().goalMultiplier = 3;
  game.data.PlayerData().forceMult = 0.0f;
  game.data.GameStateData().currentState = GameState::LevelClear;
  ASSERT_GE(secondsUntilShown(game, UIPanel::LevelClear, 1.0f), 0.0f);
  const auto text = [&](const std::string& path) {
    return game.find(path).getComponent<platform::Text>()->text;
  };
  EXPECT_EQ(text("Level Clear Level"), "LEVEL 1");
  EXPECT_EQ(text("Balls Kept Value"), "51");
  EXPECT_EQ(text("Multiplier Value"), "x3");
}

TEST(LevelStrip, ShowsTheBlockOfFiveWithTheGiftLast) {
  using Look = fizzrun::LevelStripSlot::Look;
  struct Case {
    int cleared;
    std::vector<long long> numbers;  // 0: the gift's slot, no number
    std::vector<Look> looks;
  };
  const Look A = Look::Active, F = Look::Finished, I = Look::Incoming, G = Look::Gift;
  const Case cases[] = {
      {0, {1, 2, 3, 4, 0}, {A, I, I, I, G}},
      // The gift level itself is being played: its slot keeps the gift.
      {4, {1, 2, 3, 4, 0}, {F, F, F, F, G}},
      {5, {6, 7, 8, 9, 0}, {A, I, I, I, G}},
      {29, {26, 27, 28, 29, 0}, {F, F, F, F, G}},
      {30, {31, 32, 33, 34, 0}, {A, I, I, I, G}},
      // The largest count a stored pass holds: the block's later levels are past it.
      {2147483647, {2147483646, 2147483647, 2147483648, 2147483649, 0}, {F, F, A, I, G}},
  };
  for (const Case& c : cases)
    for (int j = 0; j < 5; ++j) {
      const fizzrun::LevelStripSlot slot = fizzrun::levelStripSlot(c.cleared, j, 5);
      EXPECT_EQ(slot.number, c.numbers[static_cast<std::size_t>(j)]) << c.cleared << " slot " << j;
      EXPECT_EQ(slot.look, c.looks[static_cast<std::size_t>(j)]) << c.cleared << " slot " << j;
    }
}

TEST(LevelStrip, TheMenuDrawsItFromTheLevelsCleared) {
  GameScene game;
  game.data.LevelData().continousLevel = 7;
  fizzrun::SavePersistence::SaveDataObject(game.data.LevelData());
  game.load(7);
  const auto image = [&](int j) {
    return game.find("Strip " + std::to_string(j)).getComponent<platform::Image>();
  };
  EXPECT_EQ(image(1)->picture.get(), manager().finishedLevel.get());
  EXPECT_EQ(image(3)->picture.get(), manager().activeLevel.get());
  EXPECT_EQ(image(4)->picture.get(), manager().incomingLevel.get());
  EXPECT_EQ(image(5)->picture.get(), manager().giftLevel.get());
  EXPECT_EQ(game.find("Strip 3 Number").getComponent<platform::Text>()->text, "8");
  EXPECT_EQ(game.find("Strip 5 Number").getComponent<platform::Text>()->text, "");
}

TEST(DiamondCounters, ShowTheBalanceAsPlainDecimals) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case c : {Case{12.5f, "12.5"}, Case{125.0f, "125"}, Case{0.0f, "0"}, Case{0.1f, "0.1"},
                       Case{-3.0f, "-3"}, Case{1000000.0f, "1000000"}})
    EXPECT_EQ(fizzrun::ConverterHelper::plainText(c.value), c.text) << c.value;

  GameScene game;
  game.load();
  fizzrun::GameStateEvents::diamondsChangedEvent().invoke(12.5f);
  for (const auto& label : manager().diamondCurrentAmount) EXPECT_EQ(label->text, "12.5");
  fizzrun::GameStateEvents::diamondsChangedEvent().invoke(125.0f);
  for (const auto& label : manager().diamondCurrentAmount) EXPECT_EQ(label->text, "125");
}

TEST(DiamondCounters, OnlyTheLiveManagerHearsTheEventsAfterReloads) {
  GameScene game;
  game.load();
  auto& diamonds = fizzrun::GameStateEvents::diamondsChangedEvent();
  diamonds.invoke(1.0f);  // prunes whatever earlier tests left
  const std::size_t live = diamonds.listenerCount();
  game.reload();
  game.reload();
  // The destroyed managers' listeners are still held, and skipped, then dropped.
  EXPECT_GT(diamonds.listenerCount(), live);
  diamonds.invoke(7.0f);
  EXPECT_EQ(diamonds.listenerCount(), live);
  for (const auto& label : manager().diamondCurrentAmount) EXPECT_EQ(label->text, "7");
}

TEST(PanelRegistry, ContentWithAnotherNumberOfPanelsDoesNotLoad) {
  const GameScene game;  // the game's components and services, as content is read with them
  const std::filesystem::path source =
      std::filesystem::path(FIZZRUN_TEST_FIXTURES) / "../../content";
  fizzrun_test::TempFolder folder("panels");
  std::filesystem::copy(source, folder.path(), std::filesystem::copy_options::recursive);
  const std::string scene = folder.file("scenes/game.json");
  std::ifstream in(scene);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string lastPlain = "\"label\": \"SkinProgressPanel\"";
  ASSERT_NE(text.find(lastPlain), std::string::npos);
  // Drop the last entry of the list: the one before it keeps the list well formed.
  const std::size_t at = text.rfind(',', text.find(lastPlain));
  const std::size_t end = text.find('}', text.find(lastPlain));
  text.erase(at, end + 1 - at);
  std::ofstream(scene) << text;
  const std::string error = fizzrun_test::loadError(folder.path());
  EXPECT_NE(error.find("inspectorUiPanels"), std::string::npos) << error;
  EXPECT_NE(error.find("one entry per UIPanel value (10)"), std::string::npos) << error;
}

TEST(ScreenFlow, DelaysAndGlowSpeedsThatWouldNeverEndDoNotLoad) {
  const GameScene game;
  struct Case {
    const char* object;
    const char* type;
    const char* field;
    double value;
  };
  for (const Case c : {Case{"uiManager", "UIManager", "gameOverDelay", -1.0},
                       Case{"shine", "ShineBehavior", "popSpeed", 0.0},
                       Case{"shine", "ShineBehavior", "fadeAwaySpeed", -2.0}}) {
    SCOPED_TRACE(c.field);
    fizzrun_test::TempFolder folder("screens");
    std::filesystem::copy(std::filesystem::path(FIZZRUN_TEST_FIXTURES) / "../../content",
                          folder.path(), std::filesystem::copy_options::recursive);
    auto d = platform::ContentDocument::open(folder.file("scenes/game.json"));
    (*d.findComponent(c.object, c.type))[c.field] = c.value;
    std::string problem;
    ASSERT_TRUE(d.save(problem)) << problem;
    const std::string error = fizzrun_test::loadError(folder.path());
    EXPECT_NE(error.find(std::string(c.type) + "." + c.field), std::string::npos) << error;
  }
}

TEST(PanelRegistry, TheLabelsNameThePanelValues) {
  EXPECT_EQ(fizzrun::panelLabel(0), "NONE: Leave this slot empty");
  EXPECT_EQ(fizzrun::panelLabel(2), "GameplayPanel");
  EXPECT_EQ(fizzrun::panelLabel(9), "SkinProgressPanel");
}

}  // namespace

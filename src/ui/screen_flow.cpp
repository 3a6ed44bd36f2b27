// The screen flow: what each new state shows, and the two delayed panels at the end of a run.
#include "analytics/sdk_manager.h"
#include "data/panel_registry.h"
#include "data/save_persistence.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "run/player_behavior.h"
#include "ui/ui_manager.h"

namespace fizzrun {

using GameDataTypes::GameState;
using GameDataTypes::UIPanel;

namespace {
// A level clear this strong celebrates with confetti.
constexpr float kConfettiAbove = 0.8f;
}  // namespace

void UIManager::onLateStep() {
  // Once per change: a state changed and changed back within one frame is never seen.
  const GameState state = data.GameStateData().currentState;
  if (state == lastState) return;
  lastState = state;
  switch (state) {
    case GameState::None:
    case GameState::Restart:
      Renew();
      break;
    case GameState::MainMenu:
      Renew();
      SetPanel(UIPanel::MainMenu);
      ShowPanel(UIPanel::MainMenu);
      ShowPanel(UIPanel::ingamepanel);
      break;
    case GameState::Skins:
      // The balance may have changed since the last redraw without a store event (pickups,
      // upgrades): the store opens as it is now.
      UpdateStoreUI();
      Renew();
      SetPanel(UIPanel::SkinsPanel);
      ShowPanel(UIPanel::SkinsBGPanel);
      ShowPanel(UIPanel::SkinsPanel);
      break;
    case GameState::Gameplay:
      Renew();
      SetPanel(UIPanel::GameplayPanel);
      ShowPanel(UIPanel::ingamepanel);
      ShowPanel(UIPanel::GameplayPanel);
      break;
    case GameState::GameOver:
      Renew();
      startRoutine<&UIManager::delayedGameOver>();
      break;
    case GameState::LevelClear:
      Renew();
      data.PlayerData().speed = data.PlayerData().origSpeed;
      startRoutine<&UIManager::delayedLevelClear>();
      break;
    // The jump and the detonation keep the gameplay panels; a value no state names shows nothing.
    default:
      break;
  }
}

void UIManager::ShowPanel(UIPanel panel) { PanelRegistry::Show(panel); }

float UIManager::panelDelay(float forceMult) const {
  // The kept share can pass 1 (upgrades, a level that reaches few balls): the show it lengthens
  // is the fizz's, and a fizz is at its strongest at 1.
  return gameOverDelay * platform::clamp01(forceMult);
}

bool UIManager::isFizzRising() const {
  const PlayerBehavior* player = PlayerBehavior::instance;
  return player && player->fizz && player->fizz->isRising();
}

platform::Routine UIManager::delayedGameOver() {
  // A lost run has kept nothing (a fall sets the share to 0), so this is the next frame.
  co_await platform::seconds(panelDelay(data.PlayerData().forceMult));
  SetPanel(UIPanel::GameOverPanel);
  ShowPanel(UIPanel::GameOverPanel);
  if (SDKManager::instance) SDKManager::instance->FailEvent(data.LevelData().currentLevel + 1);
}

platform::Routine UIManager::delayedLevelClear() {
  co_await platform::seconds(panelDelay(data.PlayerData().forceMult));
  // The zones the fizz head passes set the reward's multiplier: the panel waits until it has
  // stopped rising, so it shows (and pays) the zone reached.
  while (isFizzRising()) co_await platform::nextFrame();
  if (data.PlayerData().forceMult > kConfettiAbove)
    for (const platform::ObjectRef& c : confetti)
      if (c) c->setActive(true);
  if (SDKManager::instance) SDKManager::instance->WinEvent(data.LevelData().currentLevel + 1);
  if (PlayerBehavior::instance) PlayerBehavior::instance->AdvanceLevel();
  SetPanel(UIPanel::LevelClear);
  // The panel's first activation pays the reward (LevelClearHandler).
  ShowPanel(UIPanel::LevelClear);
  // The clear is one save: the level's advance with its reward, the multiplier the fizz reached
  // and the clear's progress bonus. Saved apart, a kill between them kept the level and lost
  // the reward.
  SavePersistence::SaveDataObjects(data.CoinData(), data.LevelData());
}

}  // namespace fizzrun

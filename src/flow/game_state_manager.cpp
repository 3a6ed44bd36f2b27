/*
 * Turns requests from outside the run into writes on the shared data: the current state, the
 * pointer flag and the click that asks for the next level. A restart writes Restart at once, then
 * either schedules a scene reload or starts a routine that moves on to Gameplay. Skin and balance
 * calls pass straight to SkinRules, which also holds a pointer to this component's price between
 * onCreate and onDestroy.
 */
#include "flow/game_state_manager.h"

#include "data/skin_rules.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "run/mint_droppers_behavior.h"
#include "ui/ui_manager.h"

namespace fizzrun {

using GameDataTypes::GameState;

GameStateManager* GameStateManager::instance = nullptr;

void GameStateManager::describe(platform::Schema<GameStateManager>& s) {
  s.setting("diamondUnlockPrice", &GameStateManager::diamondUnlockPrice,
            platform::Bound::positive());
  // The cast picks the int overload, because the bare name could mean either SetState. The two
  // variant setters below need it for the same reason.
  s.operation("SetState",
              static_cast<void (GameStateManager::*)(int)>(&GameStateManager::SetState));
  s.operation("playGame", &GameStateManager::playGame);
  s.operation("RestartState", &GameStateManager::RestartState);
  s.operation("nextLevelState", &GameStateManager::nextLevelState);
  s.operation("SetDiamonds", &GameStateManager::SetDiamonds);
  s.operation("SetProgressDiamonds", &GameStateManager::SetProgressDiamonds);
  s.operation("SetMintVariant",
              static_cast<void (GameStateManager::*)(int)>(&GameStateManager::SetMintVariant));
  s.operation("SetColaVariant",
              static_cast<void (GameStateManager::*)(int)>(&GameStateManager::SetColaVariant));
  s.operation("SetDefaults", &GameStateManager::SetDefaults);
  s.operation("UnlockMintSkin", &GameStateManager::UnlockMintSkin);
  s.operation("UnlockColaSkin", &GameStateManager::UnlockColaSkin);
  s.operation("UnlockMintProgressSkin", &GameStateManager::UnlockMintProgressSkin);
  s.operation("UnlockColaProgressSkin", &GameStateManager::UnlockColaProgressSkin);
}

void GameStateManager::onCreate() {
  instance = this;
  // This lends the address of the member, not a copy, so the pointer is good only while this
  // component lives; onDestroy takes it back.
  SkinRules::ShareUnlockPrice(&diamondUnlockPrice);
}

void GameStateManager::onSetUp() {
  // A moment later, so that every component's listeners, added before its first frame, hear it.
  scheduleCall<&GameStateManager::SetDefaults>(0.01f);
}

void GameStateManager::onDestroy() {
  // A newer manager may already have put itself in instance and lent its own price; an older one
  // that goes away later must clear neither.
  if (instance != this) return;
  instance = nullptr;
  SkinRules::ShareUnlockPrice(nullptr);
}

void GameStateManager::SetState(GameState state) {
  data.GameStateData().currentState = state;
  // With the state None the opening from the dispenser plays again.
  if (state == GameState::None && MintDroppersBehavior::instance)
    MintDroppersBehavior::instance->ReDrop();
}

void GameStateManager::SetState(int state) {
  // The number is cast without a range check, so a binding has to pass the value of a real
  // GameState.
  SetState(static_cast<GameState>(state));
  data.ControllerData().isPointerOverMarket = false;
}

// Writes the state directly: the extra step in SetState concerns None alone, so nothing is skipped
// for Gameplay.
void GameStateManager::playGame() { data.GameStateData().currentState = GameState::Gameplay; }

// Type 0 restarts in place, with Gameplay following Restart after 0.2 seconds. Other values, such
// as the 1 that TestReset passes, renew the UI and reload the scene after 0.1 seconds.
void GameStateManager::RestartState(int type) {
  SetState(GameState::Restart);
  if (type != 0) {
    data.ControllerData().isPointerOverMarket = false;
    if (UIManager::instance) {
      UIManager::instance->SetNextFalse();
      UIManager::instance->Renew();
    }
    scheduleCall<&GameStateManager::ReloadScene>(0.1f);
  } else {
    startRoutine<&GameStateManager::SetStateAfterSeconds>(GameState::Gameplay, 0.2f);
  }
  platform::haptics().impact(platform::HapticImpact::Light);
}

platform::Routine GameStateManager::SetStateAfterSeconds(GameState state, float delay) {
  // Both parameters are taken by value, so they live in the routine's own frame and are still
  // valid after the wait.
  co_await platform::seconds(delay);
  SetState(state);
}

void GameStateManager::ReloadScene() { object().scene().requestReload(); }

// Raises a flag in the effect data; currentState stays as it is.
void GameStateManager::nextLevelState() { data.EffectData().acClick = true; }

void GameStateManager::SetDiamonds(float diamonds) { SkinRules::SetDiamonds(diamonds); }

void GameStateManager::SetProgressDiamonds(float diamonds) {
  SkinRules::SetProgressDiamonds(diamonds);
}

void GameStateManager::SetMintVariant(GameDataTypes::MintVariants mint) {
  SkinRules::SetMintVariant(mint);
}

void GameStateManager::SetMintVariant(int mint) {
  SkinRules::SetMintVariant(static_cast<GameDataTypes::MintVariants>(mint));
}

void GameStateManager::SetColaVariant(GameDataTypes::ColaVariants cola) {
  SkinRules::SetColaVariant(cola);
}

void GameStateManager::SetColaVariant(int cola) {
  SkinRules::SetColaVariant(static_cast<GameDataTypes::ColaVariants>(cola));
}

void GameStateManager::SetDefaults() { SkinRules::SetDefaults(); }

// The unlocks read the price at the moment of the call and pass it on as an argument.
void GameStateManager::UnlockMintSkin() { SkinRules::UnlockMintSkin(diamondUnlockPrice); }

void GameStateManager::UnlockColaSkin() { SkinRules::UnlockColaSkin(diamondUnlockPrice); }

void GameStateManager::UnlockMintProgressSkin() {
  SkinRules::UnlockMintProgressSkin(diamondUnlockPrice);
}

void GameStateManager::UnlockColaProgressSkin() {
  SkinRules::UnlockColaProgressSkin(diamondUnlockPrice);
}

}  // namespace fizzrun

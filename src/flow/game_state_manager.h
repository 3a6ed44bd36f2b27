#pragma once
// Owns the state changes that come from outside the run (buttons, restarts, the start of play),
// the scene reload, and the four events that announce skin, store and diamond changes. Its skin
// and balance operations, the ones the scene binds, hand their work to SkinRules beside the
// blocks.
#include "data/data.h"
#include "data/game_state_events.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace fizzrun {

// The four events are its own (GameStateManager::mintChangedEvent() and the rest).
class GameStateManager : public platform::Component, public GameStateEvents {
 public:
  static GameStateManager* instance;

  // The price of one skin unlock, both kinds, both balances.
  float diamondUnlockPrice = 0.0f;

  static void describe(platform::Schema<GameStateManager>& s);
  void onCreate() override;
  void onSetUp() override;
  void onDestroy() override;

  void SetState(GameDataTypes::GameState state);
  void SetState(int state);  // for button bindings
  void playGame();
  void RestartState(int type);
  platform::Routine SetStateAfterSeconds(GameDataTypes::GameState state, float delay);
  void ReloadScene();
  void nextLevelState();

  // Skins and balances: SkinRules does the work, the unlocks at diamondUnlockPrice.
  void SetDiamonds(float diamonds);
  void SetProgressDiamonds(float diamonds);
  void SetMintVariant(GameDataTypes::MintVariants mint);
  void SetMintVariant(int mint);  // for button bindings
  void SetColaVariant(GameDataTypes::ColaVariants cola);
  void SetColaVariant(int cola);  // for button bindings
  void SetDefaults();
  void UnlockMintSkin();
  void UnlockColaSkin();
  void UnlockMintProgressSkin();
  void UnlockColaProgressSkin();

 private:
  Data data;
};

}  // namespace fizzrun

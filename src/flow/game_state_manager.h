#pragma once
// Owns the state changes that come from outside the run (buttons, restarts, the start of play),
// the scene reload, and the four events that announce skin, store and diamond changes.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace fizzrun {

class GameStateManager : public platform::Component {
 public:
  static GameStateManager* instance;

  // Live for the whole app run, across reloads; listeners of destroyed components are skipped.
  static platform::Event<GameDataTypes::MintVariants>& mintChangedEvent();
  static platform::Event<GameDataTypes::ColaVariants>& colaChangedEvent();
  static platform::Event<>& storeUpdateEvent();
  static platform::Event<float>& diamondsChangedEvent();

  float diamondUnlockPrice = 0.0f;

  static void describe(platform::Schema<GameStateManager>& s);
  void onCreate() override;
  void onDestroy() override;

  void SetState(GameDataTypes::GameState state);
  void SetState(int state);  // for button bindings
  void playGame();
  void RestartState(int type);
  platform::Routine SetStateAfterSeconds(GameDataTypes::GameState state, float delay);
  void ReloadScene();
  void nextLevelState();

 private:
  Data data;
};

}  // namespace fizzrun

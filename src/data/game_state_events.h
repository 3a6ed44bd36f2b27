#pragma once
// The four events that announce skin, store and diamond changes. They live for the whole app run,
// across reloads; listeners of destroyed components are skipped. GameStateManager raises them and
// names them as its own; the run's pieces listen here, so they need not reach up to the state
// machine.
#include "data/game_data_types.h"
#include "platform/scene/event.h"

namespace fizzrun {

struct GameStateEvents {
  static platform::Event<GameDataTypes::MintVariants>& mintChangedEvent();
  static platform::Event<GameDataTypes::ColaVariants>& colaChangedEvent();
  static platform::Event<>& storeUpdateEvent();
  static platform::Event<float>& diamondsChangedEvent();
};

}  // namespace fizzrun

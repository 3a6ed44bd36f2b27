/*
 * Each accessor keeps its event in a function-local static, built on the first call and shared by
 * all later callers, so raisers and listeners always reach the same object.
 */
#include "data/game_state_events.h"

namespace fizzrun {

platform::Event<GameDataTypes::MintVariants>& GameStateEvents::mintChangedEvent() {
  static platform::Event<GameDataTypes::MintVariants> event;
  return event;
}

platform::Event<GameDataTypes::ColaVariants>& GameStateEvents::colaChangedEvent() {
  static platform::Event<GameDataTypes::ColaVariants> event;
  return event;
}

platform::Event<>& GameStateEvents::storeUpdateEvent() {
  static platform::Event<> event;
  return event;
}

platform::Event<float>& GameStateEvents::diamondsChangedEvent() {
  static platform::Event<float> event;
  return event;
}

}  // namespace fizzrun

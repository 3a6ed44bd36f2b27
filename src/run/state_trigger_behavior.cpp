/*
 * Remembers the game state seen last and, when a late step finds the awaited state newly entered,
 * sets the animator's trigger.
 */
#include "run/state_trigger_behavior.h"

#include "platform/scene/object.h"

namespace fizzrun {

void StateTriggerBehavior::describe(platform::Schema<StateTriggerBehavior>& s) {
  s.setting("state", &StateTriggerBehavior::state);
  s.setting("trigger", &StateTriggerBehavior::trigger);
  s.state("lastState", &StateTriggerBehavior::lastState);
}

void StateTriggerBehavior::onSetUp() {
  animator = platform::Ref<platform::Animator>(object().getComponent<platform::Animator>());
  // A game already in the awaited state at set-up counts as seen, so nothing fires until it is
  // entered again.
  lastState = data.GameStateData().currentState;
}

void StateTriggerBehavior::onLateStep() {
  const GameDataTypes::GameState now = data.GameStateData().currentState;
  if (now == lastState) return;
  lastState = now;
  if (now == state && animator) animator->SetTrigger(trigger);
}

}  // namespace fizzrun

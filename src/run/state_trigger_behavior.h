#pragma once
// Sets a trigger of its object's animator once, when the game enters a state: the goal bottle's
// cap pops off as the level is cleared, its clip flying it onto the road. Read in the late step,
// as other state watchers do; a state that lasts one frame may be seen a frame later, so the
// states it waits for are ones that last.
#include <string>

#include "data/data.h"
#include "platform/animation/animator.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class StateTriggerBehavior : public platform::Component {
 public:
  // Settings.
  GameDataTypes::GameState state = GameDataTypes::GameState::LevelClear;
  std::string trigger;

  // State.
  GameDataTypes::GameState lastState = GameDataTypes::GameState::None;

  static void describe(platform::Schema<StateTriggerBehavior>& s);
  void onSetUp() override;
  void onLateStep() override;

 private:
  platform::Ref<platform::Animator> animator;
  Data data;
};

}  // namespace fizzrun

#include "run/shape_animation.h"

#include "platform/scene/object.h"

namespace fizzrun {

void ShapeAnimation::describe(platform::Schema<ShapeAnimation>& s) {
  s.state("animator", &ShapeAnimation::animator);
}

void ShapeAnimation::onSetUp() {
  animator = platform::Ref<platform::Animator>(object().getComponent<platform::Animator>());
}

void ShapeAnimation::onActivate() {
  data.PlayerData().isShapeShrink = false;
  // A shape taken again after it shrank away at a wall shows whole, from the animator's first
  // state.
  if (animator && !animator->states.empty()) animator->Play(animator->states.front().name);
}

void ShapeAnimation::onStep() {
  if (animator) animator->SetBool("isShrink", data.PlayerData().isShapeShrink);
}

}  // namespace fizzrun

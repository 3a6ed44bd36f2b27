#pragma once
// The shrink of one of the player's shape objects: its animator's flag "isShrink" follows the
// shape signal, and the authored clip shrinks the shape away when it is raised.
#include "data/data.h"
#include "platform/animation/animator.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class ShapeAnimation : public platform::Component {
 public:
  static void describe(platform::Schema<ShapeAnimation>& s);
  void onActivate() override;
  void onSetUp() override;
  void onStep() override;

 private:
  platform::Ref<platform::Animator> animator;
  Data data;
};

}  // namespace fizzrun

#pragma once
// A pulse that draws the eye to a button: its scale swings linearly between `range` below and
// above the scale it was authored with, each way in 1 / `moveSpeed` seconds, for as long as it is
// active, going on from where it was when shown again.
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace fizzrun {

class BouncyBehavior : public platform::Component {
 public:
  // Settings.
  float range = 0.05f;
  float moveSpeed = 1.0f;  // half-cycles a second

  // State.
  platform::Vec2 origScale{1.0f};
  float lerp = 0.0f;
  bool isGoingBig = true;

  static void describe(platform::Schema<BouncyBehavior>& s);
  void onSetUp() override;
  void onStep() override;
};

}  // namespace fizzrun

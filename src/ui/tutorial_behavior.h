#pragma once
// The drag hint of the first levels: a hand sliding left and right by `range` about where it was
// authored, each way in 1 / `moveSpeed` seconds, for as long as it is shown; once the player has
// cleared `shownUpToLevel` levels (0: never) it hides itself.
#include <cstdint>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace fizzrun {

class TutorialBehavior : public platform::Component {
 public:
  // Settings.
  float range = 200.0f;    // interface units
  float moveSpeed = 1.0f;  // half-cycles a second
  std::int32_t shownUpToLevel = 0;

  // State.
  platform::Vec2 origPosition{0.0f};
  float lerp = 0.0f;
  bool isGoingRight = true;

  static void describe(platform::Schema<TutorialBehavior>& s);
  void onActivate() override;
  void onSetUp() override;
  void onStep() override;

 private:
  void HideOnceLearnt();

  Data data;
};

}  // namespace fizzrun

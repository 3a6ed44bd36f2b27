#pragma once
// An element that grows into view: from a quarter of its size to full size in a quarter of a
// second, with a smooth step, once per life of the component.
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class PopInBehavior : public platform::Component {
 public:
  static constexpr float kStartScale = 0.25f;
  // The pop-in lasts 1 / kRate seconds.
  static constexpr float kRate = 4.0f;

  // State.
  float lerp = 0.0f;

  static void describe(platform::Schema<PopInBehavior>& s);
  void onActivate() override;
  void onStep() override;

 private:
  bool started_ = false;
};

}  // namespace fizzrun

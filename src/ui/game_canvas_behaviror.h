#pragma once
// A world canvas that rides just above the player, where the player stood this frame.
// It is for a canvas outside the player's hierarchy: the count badge is the player's own child,
// which the shape gates lower and raise by its local position, so it does not carry this.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class gameCanvasBehaviror : public platform::Component {
 public:
  // How far above the player's position the canvas rides.
  static constexpr float kAbovePlayer = 0.125f;

  static void describe(platform::Schema<gameCanvasBehaviror>& s);
  void onLateStep() override;

 private:
  Data data;
};

}  // namespace fizzrun

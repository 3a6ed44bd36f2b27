#pragma once
// A world canvas that rides just above the player, where the player stood this frame.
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

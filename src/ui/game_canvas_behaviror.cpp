/*
 * Sets its node's position in each late step to the player's recorded position plus a fixed
 * height.
 */
#include "ui/game_canvas_behaviror.h"

#include "platform/scene/node.h"

namespace fizzrun {

void gameCanvasBehaviror::describe(platform::Schema<gameCanvasBehaviror>&) {}

void gameCanvasBehaviror::onLateStep() {
  node().setPosition(data.PlayerData().currentPlayerPos + platform::Vec3(0.0f, kAbovePlayer, 0.0f));
}

}  // namespace fizzrun

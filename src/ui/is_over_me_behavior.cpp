/*
 * Turns the pointer's enter and exit callbacks into one shared flag, keeping no state of its own.
 */
#include "ui/is_over_me_behavior.h"

namespace fizzrun {

void IsOverMeBehavior::describe(platform::Schema<IsOverMeBehavior>&) {}

void IsOverMeBehavior::onPointerEnter() { data.ControllerData().isPointerOverMarket = true; }

void IsOverMeBehavior::onPointerExit() { data.ControllerData().isPointerOverMarket = false; }

}  // namespace fizzrun

/*
 * Binds the gate's two shapes, its image and pick-up references and the three shape pictures to
 * setting names, so that content can fill them; it handles no step and no trigger.
 */
#include "pieces/pick_up_shape_behavior.h"

namespace fizzrun {

void PickUpShapeBehavior::describe(platform::Schema<PickUpShapeBehavior>& s) {
  s.setting("LeftPart", &PickUpShapeBehavior::LeftPart);
  s.setting("RightPart", &PickUpShapeBehavior::RightPart);
  s.setting("LeftImage", &PickUpShapeBehavior::LeftImage);
  s.setting("LeftObj", &PickUpShapeBehavior::LeftObj);
  s.setting("RightImage", &PickUpShapeBehavior::RightImage);
  s.setting("RightObj", &PickUpShapeBehavior::RightObj);
  s.setting("Cube", &PickUpShapeBehavior::Cube);
  s.setting("Circle", &PickUpShapeBehavior::Circle);
  s.setting("Triangle", &PickUpShapeBehavior::Triangle);
}

}  // namespace fizzrun

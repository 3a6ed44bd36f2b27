#pragma once
// A shape gate: two sides, each offering a shape, shown by a picture and taken by passing its
// pick-up object, which is tagged with the shape's name. What the settings make of the pictures
// and tags is written into the level by `fizzrun-author shapes`; in play the gate does nothing.
#include "data/game_data_types.h"
#include "platform/content/assets.h"
#include "platform/content/schema.h"
#include "platform/picture/picture.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/image.h"

namespace fizzrun {

class PickUpShapeBehavior : public platform::Component {
 public:
  GameDataTypes::ShapeMode LeftPart = GameDataTypes::ShapeMode::Cube;
  GameDataTypes::ShapeMode RightPart = GameDataTypes::ShapeMode::Cube;
  platform::Ref<platform::Image> LeftImage;
  platform::ObjectRef LeftObj;
  platform::Ref<platform::Image> RightImage;
  platform::ObjectRef RightObj;
  platform::AssetRef<platform::Picture> Cube;
  platform::AssetRef<platform::Picture> Circle;
  platform::AssetRef<platform::Picture> Triangle;

  static void describe(platform::Schema<PickUpShapeBehavior>& s);
};

}  // namespace fizzrun

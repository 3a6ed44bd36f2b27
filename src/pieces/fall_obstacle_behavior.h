#pragma once
// The fall obstacle: a hole in one half of the road. A player who touches it falls towards it and
// the run ends in game over; the obstacle then goes, so it acts once.
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class FallObstacleBehavior : public platform::Component {
 public:
  // Settings.
  GameDataTypes::LevelPiecePosition piecePosition = GameDataTypes::LevelPiecePosition::Left;
  float positionOffset = 2.5f;

  static void describe(platform::Schema<FallObstacleBehavior>& s);
  void onCreate() override;
  void onTriggerEnter(platform::Object& other) override;

  void PlacePos();
};

}  // namespace fizzrun

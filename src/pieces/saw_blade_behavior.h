#pragma once
// The saw blade: it spins on one half of the track, and a player inside its volume loses 10
// balls at once and 10 more every `damageInterval` seconds while it stays, never going below 1.
#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class SawBladeBehavior : public platform::Component {
 public:
  // Settings.
  GameDataTypes::LevelPiecePosition piecePosition = GameDataTypes::LevelPiecePosition::Left;
  float positionOffset = 1.66f;
  float raise = 0.32f;
  platform::NodeRef blades;
  float rotateSpeed = 0.0f;  // degrees a second
  float damageInterval = 0.0f;

  // State.
  bool isPlayerIn = false;
  float timeElapsed = 0.0f;  // seconds until the next cut

  // Every cut is this many balls; the saw has no setting for it.
  static constexpr int kCut = 10;

  static void describe(platform::Schema<SawBladeBehavior>& s);
  void onSetUp() override;
  void onStep() override;
  void onTriggerEnter(platform::Object& other) override;
  void onTriggerExit(platform::Object& other) override;

  void PlacePos();

 private:
  void Spin(float degrees);

  Data data;
};

}  // namespace fizzrun

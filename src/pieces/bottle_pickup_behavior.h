#pragma once
// A soda bottle beside the track, in the selected bottle skin. The player passing it makes it
// spray a full-power fizz and pulse once; then it is used.
#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "run/fizz_behavior.h"

namespace fizzrun {

class BottlePickupBehavior : public platform::Component {
 public:
  // Settings.
  GameDataTypes::LevelPiecePosition piecePosition = GameDataTypes::LevelPiecePosition::Left;
  float positionOffset = 1.47f;
  platform::Ref<FizzBehavior> fizz;
  platform::NodeRef bottle;  // the part that pulses
  platform::Vec3 bopScale{0.0f};
  float bopSpeed = 0.0f;         // each half of the pulse lasts 1 / bopSpeed seconds
  platform::NodeRef colaBottle;  // child k shows bottle skin k + 1

  // State, taken before the first frame.
  platform::Vec3 origScale{1.0f};

  static void describe(platform::Schema<BottlePickupBehavior>& s);
  void onSetUp() override;
  void onTriggerEnter(platform::Object& other) override;

  void ChangeCola(GameDataTypes::ColaVariants cola);
  void Bop();

 private:
  platform::Routine BopRoutine();
  // One half of the pulse, from `from` to `to`.
  platform::Routine Scale(platform::Vec3 from, platform::Vec3 to);

  Data data;
};

}  // namespace fizzrun

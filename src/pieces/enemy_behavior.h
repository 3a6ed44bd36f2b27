#pragma once
// The hammer: it stands on one half of the track, lifts its head and slams it down without end,
// with sparks at each slam. A player inside its hit volume while the head is dangerous loses
// `damageAmount` balls, never going below 1, and only once per hammer.
#include <cstdint>

#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class EnemyBehavior : public platform::Component {
 public:
  // Settings.
  GameDataTypes::LevelPiecePosition piecePosition = GameDataTypes::LevelPiecePosition::Left;
  float positionOffset = 1.56f;
  std::int32_t damageAmount = 0;
  platform::ObjectRef hammer;  // its first child is the swinging head
  platform::Ref<platform::ParticleSystem> sparks;

  // State.
  bool isDamaging = true;
  bool isPlayerIn = false;
  bool isDead = false;

  // The swing: how much of the lift and of the slam passes each second, and where in each the
  // head stops or starts being dangerous.
  static constexpr float kLiftRate = 0.75f;
  static constexpr float kSlamRate = 5.0f;
  static constexpr float kHarmlessFromLift = 0.35f;
  static constexpr float kDangerousFromSlam = 0.65f;
  // The rest on the road after a slam.
  static constexpr float kRestAfterSlam = 0.3f;

  static void describe(platform::Schema<EnemyBehavior>& s);
  void onSetUp() override;
  void onStep() override;

  void GotHit();
  void PlayerIn();
  void PlayerOut();
  void PlacePos();

 private:
  platform::Routine HammerDownHammerUp();

  Data data;
};

}  // namespace fizzrun

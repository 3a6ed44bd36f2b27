#pragma once
// One candy dispenser. At every scene load the right one holds the player at half size, waits
// for the loading cover to go, tips the player out onto the start line and opens the main menu;
// during a run either one tips out and back when the ball count rises, as if it poured candies.
#include <vector>

#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace fizzrun {

class PellixBehavior : public platform::Component {
 public:
  // Settings.
  platform::ObjectRef player;
  platform::NodeRef playerSlot;
  platform::ObjectRef startButton;
  float pellixRotSpeed = 1.0f;
  float pellixRotSpeedInitDeploy = 1.0f;
  float playerMoveSpeed = 1.0f;
  platform::NodeRef skinsContainer;  // child i shows candy skin i + 1
  bool isRight = false;

  // State, recorded before the first frame.
  platform::Vec3 origPlayerPos{0.0f};
  platform::Quat origPlayerRot = platform::kIdentity;
  platform::Vec3 origPlayerScale{1.0f};
  platform::Vec3 origPellixLocalPos{0.0f};  // the authored pose is the pouring pose
  platform::Quat origPellixLocalRot = platform::kIdentity;
  platform::Vec3 initPellixLocalPos{0.0f};  // the rest pose
  platform::Quat initPellixLocalRot = platform::kIdentity;
  std::vector<platform::ObjectRef> hardload;

  static void describe(platform::Schema<PellixBehavior>& s);
  void onSetUp() override;

  void DeployPellix();
  void DeployPellixEmpty();
  void SetMintSkin(GameDataTypes::MintVariants mint);

  // The rest rotations, in Euler degrees.
  static constexpr platform::Vec3 kRightRest{0.0f, 0.0f, -85.6f};
  static constexpr platform::Vec3 kLeftRest{4.4f, 67.5f, -90.0f};

 private:
  platform::Routine DeployPellixCoroutine();
  platform::Routine DeployPellixEmptyCoroutine();
  bool CoverShows() const;
  void TiltBack(float t);

  Data data;
};

}  // namespace fizzrun

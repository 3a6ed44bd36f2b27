#pragma once
// The carrier of the balls: it builds the level it stands on, runs forward, steers by the drag,
// glides onto the bottle at the jump trigger, and falls when the run is lost.
#include <cstdint>
#include <vector>

#include "data/data.h"
#include "level/level_behvaior.h"
#include "platform/content/schema.h"
#include "platform/content/template.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"

namespace fizzrun {

class PlayerBehavior : public platform::Component {
 public:
  static PlayerBehavior* instance;

  // Settings.
  float speed = 0.0f;
  float xMoveMultiplier = 0.0f;
  float xMoveCap = 0.0f;
  float jumpSpeed = 0.0f;
  float jumpHeight = 0.0f;
  float timeResumeSpeed = 0.0f;
  float fallGrav = 0.0f;
  platform::Ref<platform::RectNode> progressPip;
  platform::Ref<platform::Text> bombShow;
  platform::NodeRef colaBottle;
  platform::NodeRef jumpTargetPos;
  std::vector<platform::AssetRef<platform::Template>> levels;
  int levelRandFloor = 1;

  // Public state.
  float zDiff = 0.0f;
  platform::Vec3 origPos{0.0f};
  platform::Quat origRot = platform::kIdentity;
  bool isAutopilot = false;
  bool isAutopilotTransitioningOut = false;

  static void describe(platform::Schema<PlayerBehavior>& s);
  void onCreate() override;
  void onSetUp() override;
  void onStep() override;
  void onTriggerEnter(platform::Object& other) override;
  void onDestroy() override;

  void BumpKill();
  void Fell(platform::Vec3 goal);

 private:
  void SpawnLevel();
  void RunAndSteer();
  float DragTargetX();
  void LowerBottle();
  void MoveProgressPip();
  void JumpMovement();
  void RecoverTimeScale();
  platform::Routine Falling(platform::Vec3 direction);

  static constexpr float kNoDrag = 9999.0f;
  float storedX = kNoDrag;
  platform::Vec3 colaOrigPos{0.0f};
  platform::Vec3 colaLiftedPos{0.0f};
  platform::Vec2 progressPipOrigPos{0.0f};
  platform::Vec3 jumpStartPos{0.0f};
  float lerpAmount = 0.0f;
  platform::Ref<LevelBehvaior> activeLevel;
  std::int32_t lastAmountOfBombs = 1;
  Data data;
};

}  // namespace fizzrun

#pragma once
// The carrier of the balls: it builds the level it stands on, runs forward, steers by the drag,
// glides onto the bottle at the jump trigger, and falls when the run is lost. Its late step reacts
// to a new state, the jump's detonation included (player_detonation.cpp), then keeps the crowd of
// follower balls in step with the ball count (player_crowd.cpp).
#include <cstdint>
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/content/template.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "run/destroy_effect.h"
#include "run/fizz_behavior.h"
#include "run/fizz_color_data.h"
#include "run/follower_behavior.h"
#include "run/level_choice.h"

namespace fizzrun {

class PlayerBehavior : public platform::Component {
 public:
  static PlayerBehavior* instance;

  // Settings.
  float speed = 0.0f;
  float xMoveMultiplier = 0.0f;
  float xMoveCap = 0.0f;
  float jumpSpeed = 1.0f;
  float jumpHeight = 0.0f;
  float timeResumeSpeed = 1.0f;
  float fallGrav = 0.0f;
  platform::Ref<platform::RectNode> progressPip;
  platform::Ref<platform::Text> bombShow;
  platform::NodeRef colaBottle;
  platform::NodeRef jumpTargetPos;
  // The layouts and the one built (its settings `levels` and `levelRandFloor`, its state
  // `activeLevel`), and the level counters' advance.
  LevelChoice levelChoice;
  // The crowd: its slots (children of one container, ordered by `fizzrun-author slots`), the
  // follower template, and how far above the player a new follower is made.
  std::vector<platform::NodeRef> playerSlots;
  platform::AssetRef<platform::Template> lilBombPrefab;
  float spawnAboveDistance = 0.0f;
  // The finale: the goal caption shown at the jump, the bottle's fizz and the explosion that
  // goes off with it, and the colours of the player's ball.
  platform::ObjectRef goalText;
  platform::Ref<FizzBehavior> fizz;
  platform::Ref<DestroyEffect> destroyEffect;
  platform::AssetRef<FizzColorData> fizzColorData;

  // Public state.
  float zDiff = 0.0f;
  platform::Vec3 origPos{0.0f};
  platform::Quat origRot = platform::kIdentity;
  bool isAutopilot = false;
  bool isAutopilotTransitioningOut = false;
  bool areSlotsHidden = false;
  // The state the previous late step saw.
  GameDataTypes::GameState lastState = GameDataTypes::GameState::None;
  // The count for which the crowd was last brought in step.
  std::int32_t lastAmountOfBombs = 1;

  // The pool of followers: element i (i >= 1) is ball number i + 1 of the crowd; element 0 is
  // never used, so the crowd shows at most kCrowdPool balls, the player's own included.
  static constexpr int kCrowdPool = 750;
  std::vector<platform::Ref<FollowerBehavior>> lilBombs =
      std::vector<platform::Ref<FollowerBehavior>>(kCrowdPool);

  // What the crowd looks like now, for the driver's dump and for tests.
  struct CrowdCounts {
    int seated = 0;
    int hidden = 0;  // parked or blown up, waiting far away
    int leaving = 0;
    int slots = 0;
    int slotsTaken = 0;
  };
  CrowdCounts countCrowd() const;

  static void describe(platform::Schema<PlayerBehavior>& s);
  void onCreate() override;
  void onSetUp() override;
  void onStep() override;
  void onLateStep() override;
  void onTriggerEnter(platform::Object& other) override;
  void onDestroy() override;

  // Advances the level counters after a won level and saves them; always true.
  bool NextLevel();
  // The same advance, unsaved: the screen flow saves it in one batch with the level's reward.
  void AdvanceLevel();
  void BumpKill();
  void Fell(platform::Vec3 goal);
  void HideSlots();
  void ShowSlots();
  void ChangeMint(GameDataTypes::MintVariants mint);
  void ChangeCola(GameDataTypes::ColaVariants cola);

 private:
  void RunAndSteer();
  float DragTargetX();
  void LowerBottle();
  void MoveProgressPip();
  void JumpMovement();
  // The badge over the player that shows the count (the holder of bombShow's badge).
  void ShowCountBadge(bool shown);
  void RecoverTimeScale();
  platform::Routine Falling(platform::Vec3 direction);

  // The reactions to a new state and the detonation (player_detonation.cpp).
  void ReactToStateChange();
  void Detonate();
  platform::Routine DetonateDelayed();
  platform::Routine CenterThenFall();
  platform::Routine detoanteAll();
  platform::Routine Shake();
  platform::Node* ball() const;

  // The crowd (player_crowd.cpp).
  void SyncCrowd();
  // (balls - 1) / (maxPossibleBalls - 1), never below 0, worked without overflow for any count.
  float KeptShare(std::int32_t balls) const;
  void GrowCrowd(int from);
  void ShrinkCrowd(int from, int to);
  platform::Node* TakeFreeSlot();
  FollowerBehavior* MakeFollower();
  platform::Node* slotContainer() const;
  platform::Routine DeploySmolBomb(float delay, platform::Ref<FollowerBehavior> bomb,
                                   platform::NodeRef slot);
  platform::Routine Ebb(platform::NodeRef slot);
  platform::Routine EbbPhase(platform::NodeRef slot, platform::Vec3 from, platform::Vec3 to);

  static constexpr float kNoDrag = 9999.0f;
  float storedX = kNoDrag;
  platform::Vec3 colaOrigPos{0.0f};
  platform::Vec3 colaLiftedPos{0.0f};
  platform::Vec2 progressPipOrigPos{0.0f};
  platform::Vec3 jumpStartPos{0.0f};
  float lerpAmount = 0.0f;
  // The container's resting scale while a pulse runs, so a pulse started during another one
  // still ends at rest.
  bool ebbing = false;
  platform::Vec3 ebbRestScale{1.0f};
  Data data;
};

}  // namespace fizzrun

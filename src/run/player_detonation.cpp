// The player's reactions to a new state: the ticking of its ball during the run, the goal
// caption at the jump, and the detonation in the bottle, with the routines that lead to it; and
// the looks of the ball and the bottle for the selected skins.
#include <algorithm>
#include <string>

#include "analytics/sdk_manager.h"
#include "data/save_persistence.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "platform/services/haptics.h"
#include "run/player_behavior.h"

namespace fizzrun {

using GameDataTypes::GameState;
using platform::Vec3;

namespace {
// How deep the player sinks into the bottle, and how much of that a second.
constexpr float kSinkDepth = 6.0f;
constexpr float kSinkRate = 3.0f;
// The wait in the bottle before it blows.
constexpr float kDetonateDelay = 0.5f;
// The ball's tick: the longest wait before the first, the time between two, and the range of
// each Euler angle in degrees, from kShakeLow up to but not including kShakeHigh.
constexpr float kShakeStartMax = 0.05f;
constexpr float kShakeInterval = 0.05f;
constexpr int kShakeLow = -9;
constexpr int kShakeHigh = 9;
// The bottle's first children are its looks, one per bottle skin.
constexpr int kBottleSkins = 9;
}  // namespace

platform::Node* PlayerBehavior::ball() const { return node().child(0); }

void PlayerBehavior::ReactToStateChange() {
  const GameState state = data.GameStateData().currentState;
  if (state == lastState) return;
  lastState = state;
  switch (state) {
    case GameState::Gameplay:
      startRoutine<&PlayerBehavior::Shake>();
      if (SDKManager::instance)
        SDKManager::instance->StartLevelEvent(data.LevelData().currentLevel + 1);
      break;
    case GameState::Jump:
      if (goalText) goalText->setActive(true);
      break;
    case GameState::PreDet:
      startRoutine<&PlayerBehavior::detoanteAll>();
      break;
    case GameState::Detonate:
      Detonate();
      break;
    default:
      break;
  }
}

void PlayerBehavior::Detonate() {
  data.EffectData().acBigSodaExplode = true;
  platform::haptics().impact(platform::HapticImpact::Heavy);
  PlayerData& player = data.PlayerData();
  // One ball keeps nothing here, and no balls no less: no single ball's share, as the crowd has.
  player.forceMult = KeptShare(player.playerBalls);
  if (fizz) fizz->FireFizz(player.forceMult);
  // The blast is sized by the same share.
  if (destroyEffect) destroyEffect->Explode();
  node().setPosition(origPos);
  node().setRotation(origRot);
  SavePersistence::SaveDataObject(player);
  // The next late step sees Detonate turn into LevelClear and does nothing for it.
  data.GameStateData().currentState = GameState::LevelClear;
}

platform::Routine PlayerBehavior::DetonateDelayed() {
  startRoutine<&PlayerBehavior::CenterThenFall>();
  data.GameStateData().currentState = GameState::PreDet;
  co_await platform::nextFrame();
}

platform::Routine PlayerBehavior::CenterThenFall() {
  float lerp = 0.0f;
  const Vec3 p0 = node().localPosition();
  while (lerp <= 1.0f) {
    node().setLocalPosition(platform::lerp(p0, p0 + Vec3(0.0f, -kSinkDepth, 0.0f), lerp));
    lerp += platform::time().deltaTime * kSinkRate;
    co_await platform::nextFrame();
  }
  if (platform::Node* b = ball()) b->object().setActive(false);
}

platform::Routine PlayerBehavior::detoanteAll() {
  co_await platform::seconds(kDetonateDelay);
  data.GameStateData().currentState = GameState::Detonate;
  co_await platform::nextFrame();
}

platform::Routine PlayerBehavior::Shake() {
  co_await platform::seconds(platform::effectsRng().range(0.0f, kShakeStartMax));
  while (true) {
    if (platform::Node* b = ball()) {
      const int a = platform::effectsRng().range(kShakeLow, kShakeHigh);
      const int e = platform::effectsRng().range(kShakeLow, kShakeHigh);
      const int c = platform::effectsRng().range(kShakeLow, kShakeHigh);
      b->setLocalEulerAngles(
          Vec3(static_cast<float>(a), static_cast<float>(e), static_cast<float>(c)));
    }
    co_await platform::seconds(kShakeInterval);
  }
}

void PlayerBehavior::ChangeMint(GameDataTypes::MintVariants) {
  platform::Node* b = ball();
  const int skin = static_cast<int>(data.CoinData().enabledMint);
  const platform::Color* colour =
      fizzColorData ? FizzColorData::entryFor(fizzColorData->mintCrunchColors, skin) : nullptr;
  if (!colour) {
    platform::log::warning("PlayerBehavior: no ball colour for candy skin " + std::to_string(skin));
    return;
  }
  if (platform::MeshRenderer* body =
          b ? b->object().getComponent<platform::MeshRenderer>() : nullptr)
    body->material().color = *colour;
  platform::haptics().impact(platform::HapticImpact::Light);
}

void PlayerBehavior::ChangeCola(GameDataTypes::ColaVariants cola) {
  if (!colaBottle) return;
  const int skin = static_cast<int>(cola);
  platform::Node& bottle = *colaBottle;
  // Bound by the nine skins, not by the bottle's children: the jump target is one of them.
  if (skin < 1 || skin > kBottleSkins || skin > bottle.childCount()) {
    platform::log::warning("PlayerBehavior: the bottle has no look for bottle skin " +
                           std::to_string(skin));
    return;
  }
  for (int i = 0; i < bottle.childCount(); ++i) bottle.child(i)->object().setActive(false);
  bottle.child(skin - 1)->object().setActive(true);
  platform::haptics().impact(platform::HapticImpact::Light);
}

}  // namespace fizzrun

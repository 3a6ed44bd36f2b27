/*
 * Plays a small demo round by round across scene reloads. DemoDirector starts each round in
 * MainMenu and then sets the shared state to Gameplay, which lets DemoRoller move along z.
 * DemoGate multiplies the ball count when the roller reaches it and raises an event that the
 * director answers with a spark. At the finish line the director's routine sets LevelClear, waits,
 * and requests a reload while rounds remain; DemoRecorder carries the round count across reloads.
 */
#include "flow/demo_round.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {

using GameDataTypes::GameState;
using namespace platform;

void DemoRoller::describe(Schema<DemoRoller>& s) { s.setting("speed", &DemoRoller::speed); }

void DemoRoller::onStep() {
  if (data.GameStateData().currentState != GameState::Gameplay) return;
  node().translate(Vec3(0.0f, 0.0f, speed * time().deltaTime));
  data.PlayerData().currentPlayerPos = node().position();
}

Event<int>& DemoGate::passedEvent() {
  static Event<int> event;
  return event;
}

void DemoGate::describe(Schema<DemoGate>& s) {
  s.setting("factor", &DemoGate::factor);
  s.setting("roller", &DemoGate::roller);
  s.state("passed", &DemoGate::passed);
}

void DemoGate::onStep() {
  // The passed flag keeps the factor from being applied again on every step after the roller has
  // gone by.
  if (passed || !roller || roller->node().position().z < node().position().z) return;
  passed = true;
  int& balls = data.PlayerData().playerBalls;
  // Held to 1..1000: 400 balls at factor 3 become 1000, and a factor of 0 leaves 1.
  balls = std::clamp(balls * factor, 1, 1000);
  passedEvent().invoke(balls);
}

DemoRecorder* DemoRecorder::instance = nullptr;

void DemoRecorder::describe(Schema<DemoRecorder>& s) { s.state("rounds", &DemoRecorder::rounds); }

void DemoRecorder::onCreate() {
  // A second recorder destroys its own object, so the kept one goes on counting.
  if (instance && instance != this) {
    object().scene().destroy(object());
    return;
  }
  instance = this;
  object().keepThroughReloads();
}

void DemoRecorder::onDestroy() {
  // A destroyed duplicate must not clear the pointer to the kept recorder.
  if (instance == this) instance = nullptr;
}

void DemoDirector::describe(Schema<DemoDirector>& s) {
  s.setting("warmUp", &DemoDirector::warmUp);
  s.setting("clearDelay", &DemoDirector::clearDelay);
  s.setting("roundsToPlay", &DemoDirector::roundsToPlay);
  s.setting("roller", &DemoDirector::roller);
  s.setting("finishLine", &DemoDirector::finishLine);
  s.setting("spark", &DemoDirector::spark);
  s.setting("fizz", &DemoDirector::fizz);
  s.setting("fizzAt", &DemoDirector::fizzAt);
  s.setting("cap", &DemoDirector::cap);
  s.operation("Begin", &DemoDirector::Begin);
}

void DemoDirector::onSetUp() {
  const int round = DemoRecorder::instance ? ++DemoRecorder::instance->rounds : 1;
  data.GameStateData().currentState = GameState::MainMenu;
  data.PlayerData().playerBalls = 1;
  log::debug("demo: round " + std::to_string(round) + " ready");
  DemoGate::passedEvent().add(*this, [this](int balls) { GatePassed(balls); });
  scheduleCall("Begin", warmUp, &DemoDirector::Begin);
}

void DemoDirector::Begin() {
  // Begin can come from the scheduled call or as a bound operation; the state check lets only the
  // first start Run.
  if (data.GameStateData().currentState != GameState::MainMenu) return;
  cancelCall("Begin");
  data.GameStateData().currentState = GameState::Gameplay;
  startRoutine("Run", Run());
}

void DemoDirector::GatePassed(int balls) {
  log::debug("demo: gate passed, " + std::to_string(balls) + " balls");
  if (!spark || !roller) return;
  Object& shown = object().scene().instantiate(*spark, roller->node().position(), kIdentity);
  object().scene().destroy(shown, 1.0f);
}

// A missing roller ends the wait at once, so the round still clears.
Routine DemoDirector::Run() {
  log::debug("demo: run started");
  while (roller && roller->node().position().z < finishLine) co_await nextFrame();
  data.GameStateData().currentState = GameState::LevelClear;
  if (fizz) object().scene().instantiate(*fizz, fizzAt, kIdentity);
  if (cap) cap->SetTrigger("Open");
  log::debug("demo: level clear with " + std::to_string(data.PlayerData().playerBalls) + " balls");
  co_await seconds(clearDelay);
  // onSetUp has already counted this round: with roundsToPlay 3, the third round compares 3 < 3
  // and stops. Without a recorder the two are equal and nothing reloads.
  const int played = DemoRecorder::instance ? DemoRecorder::instance->rounds : roundsToPlay;
  if (played < roundsToPlay) object().scene().requestReload();
}

}  // namespace fizzrun

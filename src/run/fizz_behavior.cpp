/*
 * Fires a particle jet and raises a head by a given power, and tints the jet from the two enabled
 * skins. Set-up records the authored values first; each firing derives its speed, duration and
 * height from those records, so one shot does not alter the base of the next. The head's rise runs
 * as a routine over several frames, and a new firing replaces it.
 */
#include "run/fizz_behavior.h"

#include <string>

#include "data/game_state_events.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace fizzrun {

using platform::Vec3;

void FizzBehavior::describe(platform::Schema<FizzBehavior>& s) {
  s.setting("scale", &FizzBehavior::scale);
  s.setting("headPushHeight", &FizzBehavior::headPushHeight);
  s.setting("headPushSpeed", &FizzBehavior::headPushSpeed, platform::Bound::positive());
  s.setting("headPushSpeedFloor", &FizzBehavior::headPushSpeedFloor, platform::Bound::positive());
  s.setting("particleSpeedMultiplierFloor", &FizzBehavior::particleSpeedMultiplierFloor);
  s.setting("fizzEffect", &FizzBehavior::fizzEffect);
  s.setting("fizzHead", &FizzBehavior::fizzHead);
  s.setting("fizzColorData", &FizzBehavior::fizzColorData);
  s.state("fizzHeadStartingLocalPos", &FizzBehavior::fizzHeadStartingLocalPos);
  s.state("origDuration", &FizzBehavior::origDuration);
  s.state("origSpeedMultiplier", &FizzBehavior::origSpeedMultiplier);
  s.state("actualHeadPushHeight", &FizzBehavior::actualHeadPushHeight);
  s.state("origAlphaValue", &FizzBehavior::origAlphaValue);
  s.operation("FireFizz", &FizzBehavior::FireFizz);
}

void FizzBehavior::onSetUp() {
  SaveBaseValues();
  SetScale();
  if (fizzEffect) origAlphaValue = fizzEffect->sharedMaterial().color.a;
  // The first colour comes with the skins' first announcement, a moment after set-up.
  GameStateEvents::mintChangedEvent().add(*this,
                                          [this](GameDataTypes::MintVariants) { SetColor(); });
  GameStateEvents::colaChangedEvent().add(*this,
                                          [this](GameDataTypes::ColaVariants) { SetColor(); });
}

void FizzBehavior::SaveBaseValues() {
  if (fizzHead) fizzHeadStartingLocalPos = fizzHead->localPosition();
  if (fizzEffect) {
    origDuration = fizzEffect->duration;
    origSpeedMultiplier = fizzEffect->startSpeedMultiplier;
  }
}

// Gravity and node scale are set to `scale` outright, not multiplied by it. The push height is
// scaled here once, so later changes to headPushHeight or scale need another call.
void FizzBehavior::SetScale() {
  if (fizzEffect) {
    fizzEffect->gravityModifier = scale;
    fizzEffect->node().setLocalScale(Vec3(scale));
  }
  actualHeadPushHeight = headPushHeight * scale;
}

void FizzBehavior::FireFizz(float power) {
  if (fizzEffect) fizzEffect->Stop();
  // Two rises at once would both write the head's position. The flag keeps the handle from being
  // used before a first routine has filled it.
  if (headRoutineStarted) stopRoutine(pushUpCouroutine);
  if (fizzEffect) {
    // With a floor of 2 and an authored multiplier of 10, power 0.5 gives 6.
    fizzEffect->startSpeedMultiplier =
        platform::lerp(particleSpeedMultiplierFloor, origSpeedMultiplier, power);
    // Not clamped: a power above 1 sprays for longer.
    fizzEffect->duration = origDuration * power;
    fizzEffect->Play();
  }
  pushUpCouroutine = startRoutine<&FizzBehavior::PushHeadUp>(power);
  headRoutineStarted = true;
}

bool FizzBehavior::isRising() const { return isRoutineRunning<&FizzBehavior::PushHeadUp>(); }

platform::Routine FizzBehavior::PushHeadUp(float power) {
  // Measured from the starting position, not the current one, so firing again does not stack
  // heights. A push height of 2 at scale 1.5 and power 0.5 puts the goal 1.5 above the start.
  const Vec3 goal = fizzHeadStartingLocalPos + Vec3(0.0f, actualHeadPushHeight * power, 0.0f);
  const float rate = platform::lerp(headPushSpeedFloor, headPushSpeed, power);
  float t = 0.0f;
  while (t <= 1.0f) {
    if (fizzHead)
      fizzHead->setLocalPosition(
          platform::lerp(fizzHeadStartingLocalPos, goal, platform::clamp01(platform::Sinerp(t))));
    t += platform::time().deltaTime * rate;
    co_await platform::nextFrame();
  }
  // The loop can end with its last drawn t below 1, so the head is set exactly on the goal.
  if (fizzHead) fizzHead->setLocalPosition(goal);
}

void FizzBehavior::SetColor() {
  if (!fizzEffect || !fizzColorData) return;
  const CoinData& coins = data.CoinData();
  const platform::Color* mint =
      FizzColorData::entryFor(fizzColorData->mintColors, static_cast<int>(coins.enabledMint));
  const platform::Color* cola =
      FizzColorData::entryFor(fizzColorData->colaColors, static_cast<int>(coins.enabledCola));
  // Both colours are needed, since the result is their product.
  if (!mint || !cola) {
    // A skin with no colour (None, or a stored value beyond the tables) keeps the last look.
    platform::log::warning("FizzBehavior: no fizz colour for candy skin " +
                           std::to_string(static_cast<int>(coins.enabledMint)) +
                           " and bottle skin " +
                           std::to_string(static_cast<int>(coins.enabledCola)));
    return;
  }
  // Multiplied channel by channel: (1, 0.5, 0.5) and (0.5, 0.5, 1) give (0.5, 0.25, 0.5). The
  // authored alpha replaces the product's, and everything drawn with the shared material changes
  // too.
  const platform::Color c = *mint * *cola;
  fizzEffect->sharedMaterial().color = platform::Color(c.r, c.g, c.b, origAlphaValue);
}

}  // namespace fizzrun

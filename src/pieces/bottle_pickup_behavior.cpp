#include "pieces/bottle_pickup_behavior.h"

#include <string>

#include "data/game_state_events.h"
#include "data/tags.h"
#include "level/side_placement.h"
#include "platform/core/log.h"
#include "platform/physics/volume.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"

namespace fizzrun {

void BottlePickupBehavior::describe(platform::Schema<BottlePickupBehavior>& s) {
  s.setting("piecePosition", &BottlePickupBehavior::piecePosition);
  s.setting("positionOffset", &BottlePickupBehavior::positionOffset);
  s.setting("fizz", &BottlePickupBehavior::fizz);
  s.setting("bottle", &BottlePickupBehavior::bottle);
  s.setting("bopScale", &BottlePickupBehavior::bopScale);
  // A rate of 0 would hold the pulse at its start for ever.
  s.setting("bopSpeed", &BottlePickupBehavior::bopSpeed, platform::Bound::positive());
  s.setting("colaBottle", &BottlePickupBehavior::colaBottle);
  s.state("origScale", &BottlePickupBehavior::origScale);
  s.operation("ChangeCola", &BottlePickupBehavior::ChangeCola);
  s.operation("Bop", &BottlePickupBehavior::Bop);
}

void BottlePickupBehavior::onSetUp() {
  if (bottle) origScale = bottle->localScale();
  // Bound to this component: the listener goes with the pickup. The stored skin is announced
  // after every set-up of the level, so every pickup shows it.
  GameStateEvents::colaChangedEvent().add(
      *this, [this](GameDataTypes::ColaVariants cola) { ChangeCola(cola); });
  PlacePos(node(), piecePosition, positionOffset);
}

void BottlePickupBehavior::onTriggerEnter(platform::Object& other) {
  if (!other.compareTag(tags::Player)) return;
  if (fizz) fizz->FireFizz(1.0f);
  Bop();
  // Once: the volume takes no one else.
  if (auto* volume = object().getComponent<platform::Volume>()) volume->enabled = false;
  data.EffectData().acDiamondSoda = true;
}

void BottlePickupBehavior::ChangeCola(GameDataTypes::ColaVariants cola) {
  if (!colaBottle) return;
  platform::Node& skins = *colaBottle;
  const int index = static_cast<int>(cola) - 1;
  for (int i = 0; i < skins.childCount(); ++i) skins.child(i)->object().setActive(false);
  if (index < 0 || index >= skins.childCount()) {
    // A skin without a look of its own shows none rather than a wrong one.
    platform::log::warning("BottlePickupBehavior: the pickup has no look for bottle skin " +
                           std::to_string(static_cast<int>(cola)));
    return;
  }
  skins.child(index)->object().setActive(true);
}

void BottlePickupBehavior::Bop() { startRoutine<&BottlePickupBehavior::BopRoutine>(); }

platform::Routine BottlePickupBehavior::BopRoutine() {
  co_await Scale(origScale, bopScale);
  co_await Scale(bopScale, origScale);
}

platform::Routine BottlePickupBehavior::Scale(platform::Vec3 from, platform::Vec3 to) {
  float lerp = 0.0f;
  while (lerp <= 1.0f) {
    if (!bottle) co_return;
    const float t = platform::clamp01(platform::smoothStep(0.0f, 1.0f, lerp));
    bottle->setLocalScale(from + (to - from) * t);
    lerp += platform::time().deltaTime * bopSpeed;
    co_await platform::nextFrame();
  }
  if (bottle) bottle->setLocalScale(to);
}

}  // namespace fizzrun

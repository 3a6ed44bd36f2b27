#pragma once
// A follower ball: one candy ball of the crowd beyond the player's own. It rides in a slot of the
// player, jitters there, hides with a crunch when the crowd shrinks, wears the candy skin's
// colour, and at the jump trigger flies to its drop point over the bottle and drops in.
//
// Its states: parked (made, never seated), seated (in a slot, shown, jittering), hidden (blown
// up: still a child of its old slot, parked far away), leaving (flying or dropping) and, at the
// end of the drop, destroyed.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/content/template.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "run/fizz_color_data.h"

namespace fizzrun {

class FollowerBehavior : public platform::Component {
 public:
  // Settings.
  platform::ObjectRef stuff;
  platform::AssetRef<platform::Template> crunchEffect;
  platform::AssetRef<FizzColorData> fizzColorData;
  float shakeRange = 0.0f;
  float shakeInterval = 0.0f;

  // Public state.
  platform::Vec3 bombtarget{0.0f};

  // Where a hidden ball waits: far from everything, so it meets no trigger.
  static inline const platform::Vec3 hidePos{-9999.0f, -9999.0f, -9999.0f};
  // How long a crunch effect stays before it is removed.
  static constexpr float kCrunchLife = 3.0f;
  // Flight speed to the drop point, in units per second, and how near counts as there.
  static constexpr float kFlightSpeed = 16.0f;
  static constexpr float kArrivalDistance = 0.1f;
  // The drop: how far down, and how much of it a second.
  static constexpr float kDropDepth = 6.0f;
  static constexpr float kDropRate = 3.0f;

  static void describe(platform::Schema<FollowerBehavior>& s);
  void onSetUp() override;
  void onTriggerEnter(platform::Object& other) override;

  void Activate(platform::Node& place);
  void Deactivate(bool iscrunch);
  void BlowUp();
  void GoToTargetThenFall(platform::Vec3 target);
  void FallNow();
  void Deletus();
  // Hides the ball after `delay` scaled seconds (a hook for authored scenes).
  void Deactivate(float delay);

  bool isSeated() const;
  bool isLeaving() const { return leaving; }

 private:
  void ChangeMint();
  void Crunch();
  void ParkFarAway();
  platform::Routine Shake();
  platform::Routine GoToTargetThenFallLoop(platform::Vec3 target);
  platform::Routine Fall();
  platform::Routine DeactivateAfter(float delay);

  bool leaving = false;
  Data data;
};

}  // namespace fizzrun

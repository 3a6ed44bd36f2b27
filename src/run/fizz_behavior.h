#pragma once
// A fizz: a particle jet and a head that rises with it, fired with a power (nominally 0..1) that
// sets how fast and how long the jet sprays and how high and how fast the head rises. Coloured by
// the candy and bottle skins. The goal bottle's fizz shows the kept share of the level's balls.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "run/fizz_color_data.h"

namespace fizzrun {

class FizzBehavior : public platform::Component {
 public:
  // Settings.
  float scale = 1.0f;
  float headPushHeight = 0.0f;
  float headPushSpeed = 1.0f;
  float headPushSpeedFloor = 1.0f;
  float particleSpeedMultiplierFloor = 0.0f;
  platform::Ref<platform::ParticleSystem> fizzEffect;
  platform::NodeRef fizzHead;
  platform::AssetRef<FizzColorData> fizzColorData;

  // State, taken before the first frame.
  platform::Vec3 fizzHeadStartingLocalPos{0.0f};
  float origDuration = 0.0f;
  float origSpeedMultiplier = 1.0f;
  float actualHeadPushHeight = 0.0f;
  float origAlphaValue = 1.0f;

  static void describe(platform::Schema<FizzBehavior>& s);
  void onSetUp() override;

  void FireFizz(float power);
  void SetColor();
  // The head is on its way up: the zones it has still to pass are not yet reached.
  bool isRising() const;

 private:
  void SaveBaseValues();
  void SetScale();
  platform::Routine PushHeadUp(float power);

  platform::RoutineHandle pushUpCouroutine;
  bool headRoutineStarted = false;
  Data data;
};

}  // namespace fizzrun

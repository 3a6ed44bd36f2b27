#pragma once
// The explosion's flash: dark until a flash, then bright for `Delay` seconds and fading by `Down`
// a second.
#include "platform/content/schema.h"
#include "platform/render/light.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class csLightControl : public platform::Component {
 public:
  platform::Ref<platform::Light> _lihgt;
  float Delay = 0.5f;
  float Down = 1.0f;
  // For a multiplier of 1; taken from the light before the first frame.
  float origLightIntensity = 0.0f;
  float origLightRange = 0.0f;

  static void describe(platform::Schema<csLightControl>& s);
  void onSetUp() override;
  void onStep() override;

  void TurnOn();
  void Reset(float mult);
  void Stop();

 private:
  // Seconds since the last flash; far past any flash until the first.
  float _time = 100000.0f;
};

}  // namespace fizzrun

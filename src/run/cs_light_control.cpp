#include "run/cs_light_control.h"

#include "platform/scene/time.h"

namespace fizzrun {

namespace {
// A flash bigger than this would blind the scene: it is drawn at 1 with this intensity instead.
constexpr float kBigFlashMult = 2.0f;
constexpr float kBigFlashIntensity = 6.0f;
}  // namespace

void csLightControl::describe(platform::Schema<csLightControl>& s) {
  s.setting("_lihgt", &csLightControl::_lihgt);
  s.setting("Delay", &csLightControl::Delay);
  s.setting("Down", &csLightControl::Down);
  s.state("origLightIntensity", &csLightControl::origLightIntensity);
  s.state("origLightRange", &csLightControl::origLightRange);
  s.state("_time", &csLightControl::_time);
}

void csLightControl::onSetUp() {
  if (!_lihgt) return;
  origLightIntensity = _lihgt->intensity;
  origLightRange = _lihgt->range;
  _lihgt->intensity = 0.0f;
}

void csLightControl::onStep() {
  const float dt = platform::time().deltaTime;
  _time += dt;
  if (!_lihgt || _time <= Delay) return;
  if (_lihgt->intensity > 0.0f) _lihgt->intensity -= dt * Down;
  if (_lihgt->intensity <= 0.0f) _lihgt->intensity = 0.0f;
}

void csLightControl::TurnOn() {
  if (_lihgt) _lihgt->enabled = true;
}

void csLightControl::Reset(float mult) {
  if (mult > kBigFlashMult) {
    // From now on, for this flash and every later one.
    origLightIntensity = kBigFlashIntensity;
    mult = 1.0f;
  }
  _time = 0.0f;
  if (!_lihgt) return;
  _lihgt->intensity = mult * origLightIntensity;
  _lihgt->range = mult * origLightRange;
}

void csLightControl::Stop() {
  _time = 100000.0f;
  if (_lihgt) _lihgt->intensity = 0.0f;
}

}  // namespace fizzrun

/*
 * Keeps a list of active components for each of the two light types, which other code reads to
 * find what to light with. Activation adds a component's pointer and deactivation removes it, so
 * the lists own nothing. The describe methods tie setting names to fields.
 */
#include "platform/render/light.h"

#include "platform/render/active_list.h"

namespace platform {

namespace {
ActiveList<Light>& activeLights() {
  static ActiveList<Light> list;
  return list;
}
ActiveList<AmbientLight>& activeAmbients() {
  static ActiveList<AmbientLight> list;
  return list;
}
}  // namespace

void Light::describe(Schema<Light>& s) {
  s.setting("kind", &Light::kind);
  s.setting("color", &Light::color);
  s.setting("intensity", &Light::intensity);
  s.setting("range", &Light::range);
  s.setting("enabled", &Light::enabled);
}

void Light::onActivate() { activeLights().add(this); }
void Light::onDeactivate() { activeLights().remove(this); }
// Removes again in case the light dies while active, so remove must accept one already gone.
Light::~Light() { activeLights().remove(this); }
const std::vector<Light*>& Light::active() { return activeLights().items(); }

void AmbientLight::describe(Schema<AmbientLight>& s) {
  s.setting("skyColor", &AmbientLight::skyColor);
  s.setting("groundColor", &AmbientLight::groundColor);
  s.setting("intensity", &AmbientLight::intensity);
}

void AmbientLight::onActivate() { activeAmbients().add(this); }
void AmbientLight::onDeactivate() { activeAmbients().remove(this); }
AmbientLight::~AmbientLight() { activeAmbients().remove(this); }

// Picks the lowest sequence rather than relying on list order: 7, 3, 5 gives 3.
const AmbientLight* AmbientLight::current() {
  const AmbientLight* first = nullptr;
  for (const AmbientLight* a : activeAmbients().items())
    if (!first || a->sequence() < first->sequence()) first = a;
  return first;
}

}  // namespace platform

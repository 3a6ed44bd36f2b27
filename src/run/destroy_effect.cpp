/*
 * Scales and starts the explosion's particle systems and flash together, and stops them together.
 * Set-up keeps the authored sizes, and Explode multiplies those rather than the current ones, so
 * repeated explosions do not compound. Each part is optional.
 */
#include "run/destroy_effect.h"

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace fizzrun {

void DestroyEffect::describe(platform::Schema<DestroyEffect>& s) {
  s.setting("explosion", &DestroyEffect::explosion);
  s.setting("ring", &DestroyEffect::ring);
  s.setting("decal", &DestroyEffect::decal);
  s.setting("light", &DestroyEffect::light);
  s.setting("sizeMinMultiplier", &DestroyEffect::sizeMinMultiplier);
  s.setting("sizeMaxMultiplier", &DestroyEffect::sizeMaxMultiplier);
  s.state("explosionOrigSize", &DestroyEffect::explosionOrigSize);
  s.state("ringOrigSize", &DestroyEffect::ringOrigSize);
  s.state("decalOrigSize", &DestroyEffect::decalOrigSize);
  s.operation("Explode", &DestroyEffect::Explode);
  s.operation("Reset", &DestroyEffect::Reset);
}

void DestroyEffect::onSetUp() {
  if (explosion) explosionOrigSize = explosion->startSizeMultiplier;
  if (ring) ringOrigSize = ring->startSizeMultiplier;
  if (decal) decalOrigSize = decal->startSizeMultiplier;
  if (light) light->TurnOn();
}

// With sizes 1 to 3, a forceMult of 0.5 gives 2.
float DestroyEffect::GetActualMult() {
  return platform::lerp(sizeMinMultiplier, sizeMaxMultiplier, data.PlayerData().forceMult);
}

void DestroyEffect::Explode() {
  const float mult = GetActualMult();
  if (explosion) explosion->startSizeMultiplier = explosionOrigSize * mult;
  if (ring) ring->startSizeMultiplier = ringOrigSize * mult;
  if (decal) decal->startSizeMultiplier = decalOrigSize * mult;
  if (explosion) explosion->Play();
  if (ring) ring->Play();
  if (decal) {
    // Reset leaves the decal's object inactive, so it has to be active again before it plays.
    decal->object().setActive(true);
    decal->Play();
  }
  // The flash takes the same multiplier but treats one above 2 as 1, with a fixed intensity.
  if (light) light->Reset(mult);
}

void DestroyEffect::Reset() {
  if (explosion) explosion->Stop();
  if (ring) ring->Stop();
  if (decal) {
    decal->Stop();
    decal->object().setActive(false);
  }
  // Darkens the flash at once instead of letting it fade.
  if (light) light->Stop();
}

}  // namespace fizzrun

#pragma once
// The explosion: three particle systems and a flash, all sized by the kept share of the balls.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "run/cs_light_control.h"

namespace fizzrun {

class DestroyEffect : public platform::Component {
 public:
  // Settings.
  platform::Ref<platform::ParticleSystem> explosion;
  platform::Ref<platform::ParticleSystem> ring;
  platform::Ref<platform::ParticleSystem> decal;
  platform::Ref<csLightControl> light;
  float sizeMinMultiplier = 1.0f;
  float sizeMaxMultiplier = 1.0f;

  // The systems' authored start size multipliers.
  float explosionOrigSize = 1.0f;
  float ringOrigSize = 1.0f;
  float decalOrigSize = 1.0f;

  static void describe(platform::Schema<DestroyEffect>& s);
  void onSetUp() override;

  float GetActualMult();
  void Explode();
  void Reset();

 private:
  Data data;
};

}  // namespace fizzrun

#pragma once
// The look of a fizz's head: its foam shows while its jet sprays or still has bubbles in the air,
// and hides before the fizz is fired and once the spray has settled. The head itself stays
// where its rise left it, its volume with it; only the renderer comes and goes, so no foam ball
// hangs in the sky over a bottle that stopped spraying.
#include "platform/content/schema.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class FoamHeadBehavior : public platform::Component {
 public:
  // Settings.
  platform::Ref<platform::ParticleSystem> jet;

  static void describe(platform::Schema<FoamHeadBehavior>& s);
  void onSetUp() override;
  void onLateStep() override;

 private:
  platform::Ref<platform::MeshRenderer> foam;
};

}  // namespace fizzrun

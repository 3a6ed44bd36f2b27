/*
 * Takes a diamond out of the level and hands its worth to a flying counter icon. A touch and a
 * direct call both go through Fire, which hides the diamond, then starts a CounterFlight or, when
 * there is nothing to fly or no camera, settles at once and destroys the object. isGoing lets only
 * the first call through.
 */
#include "pieces/diamond_behavior.h"

#include <vector>

#include "data/tags.h"
#include "platform/physics/volume.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/ui/rect_node.h"
#include "run/camera_behavior.h"
#include "ui/counter_flight.h"
#include "ui/ui_manager.h"

namespace fizzrun {
namespace {

// The counter icon that flies, and the gameplay counter's place: the screens' diamond counter.
platform::RectNode* CounterIcon() {
  return UIManager::instance ? UIManager::instance->gameplayDiamondTransform.get() : nullptr;
}

// The camera the diamond is seen through.
const platform::Camera* RunCamera() {
  // The main camera steps in when there is no CameraBehavior or its object carries no Camera.
  if (CameraBehavior::instance)
    if (const auto* camera = CameraBehavior::instance->object().getComponent<platform::Camera>())
      return camera;
  return platform::Camera::main();
}

}  // namespace

void DiamondBehavior::describe(platform::Schema<DiamondBehavior>& s) {
  s.state("isGoing", &DiamondBehavior::isGoing);
  s.state("spawnedDiamondUI", &DiamondBehavior::spawnedDiamondUI);
  s.state("explicitAdd", &DiamondBehavior::explicitAdd);
  s.state("explicitTransform", &DiamondBehavior::explicitTransform);
}

void DiamondBehavior::onTriggerEnter(platform::Object& other) {
  if (!other.compareTag(tags::DiamondTrigger) || isGoing) return;
  // A null target means the gameplay counter, and -1 means one diamond.
  Fire(nullptr, -1);
  platform::haptics().impact(platform::HapticImpact::Medium);
  data.EffectData().acDiamond = true;
}

void DiamondBehavior::Fire(platform::RectNode* target, std::int32_t add, bool creditOnArrival) {
  // A second call would leave a copy flying that nothing owns.
  if (isGoing) return;
  isGoing = true;
  explicitTransform = target;
  explicitAdd = add;
  Vanish();
  const std::int32_t diamonds = add == -1 ? 1 : add;
  platform::RectNode* icon = CounterIcon();
  if (!target) target = icon;
  const platform::Camera* camera = RunCamera();
  // A target of the caller's own is not enough: the counter icon is still needed as the thing that
  // flies.
  if (!icon || !target || !camera) {
    // Nothing on screen to fly to: counted at once.
    if (creditOnArrival) CounterFlight::Credit(diamonds);
    object().scene().destroy(object());
    return;
  }
  CounterFlight& flight = CounterFlight::FromWorld(*icon, *target, node().position(), *camera);
  flight.add = diamonds;
  flight.creditOnArrival = creditOnArrival;
  flight.source = object().ref();
  spawnedDiamondUI = flight.object().ref();
}

void DiamondBehavior::Vanish() {
  std::vector<platform::MeshRenderer*> meshes;
  object().getComponentsInChildren(meshes);
  // Only the renderers and the volume are disabled; the object itself stays active, as the flight
  // takes it as its source.
  for (platform::MeshRenderer* mesh : meshes) mesh->enabled = false;
  if (auto* volume = object().getComponent<platform::Volume>()) volume->enabled = false;
}

}  // namespace fizzrun

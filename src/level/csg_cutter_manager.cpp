#include "level/csg_cutter_manager.h"

#include "data/tags.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {

void CSGCutterManager::describe(platform::Schema<CSGCutterManager>& s) {
  s.state("allCutters", &CSGCutterManager::allCutters);
}

void CSGCutterManager::onSetUp() {
  allCutters.clear();
  object().scene().forEachObject([this](platform::Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* cutter = dynamic_cast<CutterBehavior*>(c.get())) allCutters.emplace_back(cutter);
  });
  startRoutine<&CSGCutterManager::ExecuteAllCuts>();
}

platform::Routine CSGCutterManager::ExecuteAllCuts() {
  // The cutters' volumes report what they overlap in the fixed step.
  co_await platform::nextFixedStep();
  for (const auto& cutter : allCutters) {
    // The cut runs as the cutter's own routine, so it ends with the cutter if that goes first.
    if (!cutter || !cutter->isActive()) continue;
    co_await platform::routineEnd(cutter->startRoutine<&CutterBehavior::CutColliders>());
  }
  if (platform::Object* cover = object().scene().findWithTag(tags::HardLoad))
    cover->setActive(false);
}

}  // namespace fizzrun

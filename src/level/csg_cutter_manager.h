#pragma once
// Runs every cutter of the scene in turn once the cutters' volumes have seen the road, then hides
// the loading cover (the first object tagged "HARD LOAD"), which lets the level's opening begin.
#include <vector>

#include "level/cutter_behavior.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace fizzrun {

class CSGCutterManager : public platform::Component {
 public:
  // State: every cutter in the scene, found before the first frame.
  std::vector<platform::Ref<CutterBehavior>> allCutters;

  static void describe(platform::Schema<CSGCutterManager>& s);
  void onSetUp() override;

  platform::Routine ExecuteAllCuts();
};

}  // namespace fizzrun

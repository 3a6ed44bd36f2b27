#pragma once
// A cutter: an invisible shape placed in a level that, at scene load, cuts its own volume out of
// every road piece ("roadgeo") whose volume overlaps its trigger volume. CSGCutterManager runs
// the cutters one after another behind the loading cover.
#include <vector>

#include "platform/content/schema.h"
#include "platform/physics/volume.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace fizzrun {

class CutterBehavior : public platform::Component {
 public:
  // Cutters past this many on one road piece leave it as it is, each with one error line.
  static constexpr int kMostCutsPerPiece = 128;
  // The longest side a cutter may have: ten times the longest level. A larger one (or one whose
  // corners are past the float range) cuts nothing and says so.
  static constexpr float kMaxCutterSize = 10000.0f;

  // State: the road pieces' volumes that overlap the cutter, in the order they entered.
  std::vector<platform::Ref<platform::Volume>> collidersToCut;
  // True from creation until the cut begins; entries and exits are ignored afterwards.
  bool isScanningForColliders = true;

  static void describe(platform::Schema<CutterBehavior>& s);
  void onCreate() override;
  void onTriggerEnter(platform::Object& other) override;
  void onTriggerExit(platform::Object& other) override;

  // Replaces each collected road piece by the piece minus this cutter.
  platform::Routine CutColliders();

 private:
  // False, the piece untouched, past kMostCutsPerPiece.
  bool CutPiece(platform::Object& piece);
};

}  // namespace fizzrun

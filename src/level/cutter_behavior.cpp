#include "level/cutter_behavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/tags.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/geometry/object_subtraction.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {

namespace {
// Where a piece that has been cut waits out its last fixed step, far from every cutter.
const platform::Vec3 kPutAway(9999.0f, 9999.0f, 9999.0f);

// Whether the cutter's shape is one the subtraction can work with: finite corners, and no side
// longer than a content limit (a level is a few hundred units long), so the cut piece's
// triangles and its fitted box stay finite.
bool CutterFits(const platform::MeshRenderer* shape, std::string& problem) {
  if (!shape) return true;
  const platform::Bounds bounds = shape->worldBounds();
  const platform::Vec3 size = bounds.size();
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(bounds.min[axis]) || !std::isfinite(bounds.max[axis]) ||
        !std::isfinite(size[axis])) {
      problem = "its corners are past the float range";
      return false;
    }
    if (size[axis] > CutterBehavior::kMaxCutterSize) {
      problem = "it is " + platform::shortestText(size[axis]) + " units across, past the " +
                platform::shortestText(CutterBehavior::kMaxCutterSize) + " a cutter may span";
      return false;
    }
  }
  return true;
}
}  // namespace

void CutterBehavior::describe(platform::Schema<CutterBehavior>& s) {
  s.state("collidersToCut", &CutterBehavior::collidersToCut);
  s.state("isScanningForColliders", &CutterBehavior::isScanningForColliders);
}

void CutterBehavior::onCreate() {
  collidersToCut.clear();
  isScanningForColliders = true;
  if (auto* renderer = object().getComponent<platform::MeshRenderer>()) renderer->enabled = false;
}

void CutterBehavior::onTriggerEnter(platform::Object& other) {
  if (!isScanningForColliders || !other.compareTag(tags::RoadGeo)) return;
  auto* volume = other.getComponent<platform::Volume>();
  if (!volume) return;
  const platform::Ref<platform::Volume> ref(volume);
  if (std::find(collidersToCut.begin(), collidersToCut.end(), ref) == collidersToCut.end())
    collidersToCut.push_back(ref);
}

void CutterBehavior::onTriggerExit(platform::Object& other) {
  if (!isScanningForColliders || !other.compareTag(tags::RoadGeo)) return;
  auto* volume = other.getComponent<platform::Volume>();
  if (!volume) return;
  std::erase(collidersToCut, platform::Ref<platform::Volume>(volume));
}

platform::Routine CutterBehavior::CutColliders() {
  if (!isScanningForColliders) co_return;
  isScanningForColliders = false;
  // It listens no more: its volume would only cost every physics step from now on.
  if (auto* volume = object().getComponent<platform::Volume>()) volume->enabled = false;
  if (std::string problem; !CutterFits(object().getComponent<platform::MeshRenderer>(), problem)) {
    platform::log::error("CutterBehavior: the cutter \"" + object().scene().pathOf(object()) +
                         "\" cuts nothing: " + problem);
    co_return;
  }
  // The cutter may stand under a piece it is about to cut; it must outlive that piece.
  node().setParent(nullptr, true);

  std::vector<platform::ObjectRef> snapshot;
  for (const auto& volume : collidersToCut)
    snapshot.emplace_back(volume ? &volume->object() : nullptr);

  for (const platform::ObjectRef& entry : snapshot) {
    platform::Object* piece = entry.get();
    if (!piece) {
      co_await platform::nextFixedStep();
      continue;
    }
    if (!CutPiece(*piece)) {
      co_await platform::nextFixedStep();
      continue;
    }
    co_await platform::nextFixedStep();
    if (platform::Object* old = entry.get()) old->scene().destroy(*old);
    co_await platform::nextFixedStep();
  }
}

bool CutterBehavior::CutPiece(platform::Object& piece) {
  // Every cut waits behind the loading cover; a level asking for more is a fault of the level.
  if (platform::cutsOf(piece) >= kMostCutsPerPiece) {
    platform::log::error("CutterBehavior: road piece '" + piece.name() + "' is cut by more than " +
                         std::to_string(kMostCutsPerPiece) + " cutters; cutter '" +
                         object().name() + "' leaves it as it is");
    return false;
  }
  auto* renderer = object().getComponent<platform::MeshRenderer>();
  if (renderer) renderer->enabled = true;
  platform::SubtractedMesh result = platform::subtractObjects(piece, object());
  if (renderer) renderer->enabled = false;

  // The cut mesh is in world coordinates: its object stands at the origin, unturned, unscaled.
  platform::Object& cut = object().scene().createObject(piece.name());
  cut.setTag(piece.tag());
  auto& cutRenderer = cut.addComponent<platform::MeshRenderer>();
  cutRenderer.setMesh(std::move(result.mesh));
  cutRenderer.materials = std::move(result.materials);
  cut.addComponent<platform::KinematicBody>().isKinematic = true;
  cut.addComponent<platform::BoxVolume>().fitToMesh();

  piece.node().setPosition(kPutAway);
  piece.setActive(false);
  return true;
}

}  // namespace fizzrun

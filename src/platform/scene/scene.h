#pragma once
// The scene: every live object, their roots in order, creation from templates, destruction at the
// end of the frame, and reloading scene 0.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/handle.h"

namespace platform {

class Component;
class FrameLoop;
class Node;
class Object;
class Scene;

// Something that can build an object tree: a template from content, or a copy of an object.
class Blueprint {
 public:
  virtual ~Blueprint() = default;
  // Builds the tree (components constructed and configured, no hooks run) and returns its root.
  virtual Object& build(Scene& scene, Node* parent) const = 0;
};

class Scene {
 public:
  explicit Scene(FrameLoop& loop);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  FrameLoop& loop() const { return loop_; }

  // A new, active, empty object. Under a parent it keeps its local pose (identity).
  Object& createObject(std::string name, Node* parent = nullptr);

  // Instantiating a template runs its components' creation and activation inside the call.
  Object& instantiate(const Blueprint& blueprint, const Vec3& position, const Quat& rotation);
  Object& instantiate(const Blueprint& blueprint, Node* parent);

  // While building, new components wait; endBuild starts every one of them in execution order:
  // all creations, then all activations, then set-ups before their first frame step.
  void beginBuild();
  void endBuild();
  bool isBuilding() const { return buildDepth_ > 0; }

  // Destruction takes effect at the end of the frame (or of the frame in which `delay` scaled
  // seconds have passed).
  void destroy(Object& object, float delay = 0.0f);
  // At once, with the deactivation and destruction hooks; for the loop and for reloads.
  void destroyNow(Object& object);

  // An effect made at an event and gone a moment later (a burst, a crunch) is used again rather
  // than made and destroyed each time. takeFromPool gives an instance of the blueprint that was
  // put back, started anew as a new instance starts (activated inside the call, its components
  // set up again before the next frame and running after those made before it; creation runs
  // only the first time), or a new instance when none is waiting. Its components must start
  // from their settings in their set-up. putBackLater deactivates it when destroy would have
  // removed it, and it waits in the pool for the next take.
  Object& takeFromPool(const Blueprint& blueprint, const Vec3& position, const Quat& rotation);
  void putBackLater(const Blueprint& blueprint, Object& taken, float delay);
  // Made ahead (at a load), so that the first `count` takes make nothing: instances built
  // inactive, which run no hook until taken.
  void fillPool(const Blueprint& blueprint, int count);
  void runEndOfFrame();

  // Active objects with this tag, in hierarchy order.
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  Object* findWithTag(std::string_view tag) const;
  // A path from a root ("Player/Slots/slot3"), or a name if only one object carries it.
  Object* find(std::string_view pathOrName) const;
  std::string pathOf(const Object& object) const;

  std::vector<Node*>& rootNodes() { return roots_; }
  const std::vector<Node*>& rootNodes() const { return roots_; }
  template <class F>
  void forEachObject(F&& f) const;  // hierarchy order, inactive objects included

  // Reloading: the loader builds scene 0 (inside a build). A reload requested during a frame
  // happens at the end of that frame; reloadNow does it at once.
  void setLoader(std::function<void(Scene&)> loader) { loader_ = std::move(loader); }
  void load();
  void requestReload() { reloadRequested_ = true; }
  bool isReloadRequested() const { return reloadRequested_; }
  void reloadNow();
  int loadCount() const { return loadCount_; }

  // Counts changes to the shape of every scene in the process: objects made, destroyed, moved to
  // another parent or place among their siblings, activated or deactivated, components added.
  // A view kept of a subtree (the interface's layout) is rebuilt when the count has moved.
  static std::uint64_t shapeVersion();
  static void shapeChanged();

  // Used by objects and components.
  void componentAdded(Component& c);
  void hierarchyChanged(Object& object);
  void activeChanged(Object& object);

 private:
  friend class Object;
  void startComponents(std::vector<Component*>& batch);
  void destroyDue();
  void collectSubtree(Object& object, std::vector<Object*>& out) const;
  std::vector<ObjectRef>& poolOf(const Blueprint& blueprint);
  void unloadAll();

  FrameLoop& loop_;
  std::vector<Node*> roots_;
  std::unordered_map<const Object*, std::unique_ptr<Object>> owned_;  // roots_ gives the order
  int buildDepth_ = 0;
  std::vector<Component*> built_;
  // By depth of activeChanged inside itself (a deque keeps each list where it is as it grows).
  std::deque<std::vector<Object*>> changedLists_;
  std::deque<std::vector<Component*>> batchLists_;
  std::size_t activeDepth_ = 0;
  // The same for startComponents, which hooks may reach again.
  std::deque<std::vector<ComponentRef>> startLists_;
  std::size_t startDepth_ = 0;
  struct PendingDestroy {
    ObjectRef object;
    double due;
    const Blueprint* pool = nullptr;  // put back into this pool instead of destroyed
  };
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<PendingDestroy> dueDestroys_;
  // The instances put back, by blueprint.
  std::vector<std::pair<const Blueprint*, std::vector<ObjectRef>>> pools_;
  std::function<void(Scene&)> loader_;
  bool reloadRequested_ = false;
  int loadCount_ = 0;
};

template <class F>
void forEachInSubtree(Node& node, F& f);

}  // namespace platform

#include "platform/scene/object.h"

namespace platform {

template <class F>
void forEachInSubtree(Node& node, F& f) {
  f(node.object());
  // Copy-free walk; callers must not restructure the tree while visiting.
  for (Node* child : node.children()) forEachInSubtree(*child, f);
}

template <class F>
void Scene::forEachObject(F&& f) const {
  for (Node* root : roots_) forEachInSubtree(*root, f);
}

}  // namespace platform

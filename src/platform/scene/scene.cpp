#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/frame_loop.h"

namespace platform {
namespace {

std::uint64_t shapeCount = 0;

}  // namespace

Scene::Scene(FrameLoop& loop) : loop_(loop) {}

std::uint64_t Scene::shapeVersion() { return shapeCount; }
void Scene::shapeChanged() { ++shapeCount; }

Scene::~Scene() { unloadAll(); }

Object& Scene::createObject(std::string name, Node* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& object = *owned;
  owned_.emplace(&object, std::move(owned));
  Node& node = object.node();
  node.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&node);
  ++Node::hierarchyChanges_;
  shapeChanged();
  std::vector<Object*> changed;
  object.refreshActiveInHierarchy(changed);
  return object;
}

Object& Scene::instantiate(const Blueprint& blueprint, const Vec3& position, const Quat& rotation) {
  beginBuild();
  Object& root = blueprint.build(*this, nullptr);
  root.node().setPositionAndRotation(position, rotation);
  endBuild();
  return root;
}

Object& Scene::instantiate(const Blueprint& blueprint, Node* parent) {
  beginBuild();
  Object& root = blueprint.build(*this, parent);
  endBuild();
  return root;
}

void Scene::beginBuild() { ++buildDepth_; }

void Scene::endBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Component*> batch;
  batch.swap(built_);
  startComponents(batch);
}

void Scene::componentAdded(Component& c) {
  shapeChanged();
  if (buildDepth_ > 0) {
    built_.push_back(&c);
    return;
  }
  std::vector<Component*> batch{&c};
  startComponents(batch);
}

void Scene::startComponents(std::vector<Component*>& batch) {
  // No two components share a sequence, so the order is total: a plain sort gives what a stable
  // one would, without the stable one's buffer.
  std::sort(batch.begin(), batch.end(), runsBefore);
  // Hooks may destroy or deactivate anything in the batch, even the component whose hook is
  // running; re-check through the handle each time, never through the pointer.
  if (startDepth_ == startLists_.size()) startLists_.emplace_back();
  std::vector<ComponentRef>& refs = startLists_[startDepth_];
  refs.assign(batch.begin(), batch.end());
  ++startDepth_;
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{startDepth_};
  for (const ComponentRef& r : refs) {
    Component* c = r.get();
    if (!c || c->created_ || !c->isActive()) continue;
    c->created_ = true;
    c->onCreate();
    if (r.get() == c) loop_.listForNotices(*c);
  }
  for (const ComponentRef& r : refs) {
    Component* c = r.get();
    if (!c || !c->created_ || c->activated_ || !c->isActive()) continue;
    c->activated_ = true;
    c->onActivate();
    if (r.get() == c && !c->setUp_ && c->activated_) loop_.queueSetUp(*c);
  }
}

void Scene::activeChanged(Object& object) {
  // Hooks below may activate and deactivate more: each depth has lists of its own, which keep
  // their size, so showing and hiding panels in play allocates nothing.
  if (activeDepth_ == changedLists_.size()) {
    changedLists_.emplace_back();
    batchLists_.emplace_back();
  }
  std::vector<Object*>& changed = changedLists_[activeDepth_];
  std::vector<Component*>& batch = batchLists_[activeDepth_];
  changed.clear();
  batch.clear();
  ++activeDepth_;
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{activeDepth_};
  object.refreshActiveInHierarchy(changed);
  if (changed.empty()) return;
  shapeChanged();
  if (object.activeInHierarchy()) {
    for (Object* o : changed)
      for (auto& c : o->components_) batch.push_back(c.get());
    if (buildDepth_ > 0) {  // started with the rest of the build
      built_.insert(built_.end(), batch.begin(), batch.end());
      return;
    }
    startComponents(batch);
  } else {
    // Deactivation: hooks in hierarchy order; the routines of the object's components end.
    for (Object* o : changed) {
      for (auto& c : o->components_) {
        if (!c->activated_) continue;
        c->activated_ = false;
        c->onDeactivate();
        loop_.routines().stopOwnedBy(*c);
      }
    }
  }
}

void Scene::hierarchyChanged(Object& object) {
  shapeChanged();
  activeChanged(object);
}

void Scene::destroy(Object& object, float delay) {
  pendingDestroys_.push_back({object.ref(), loop_.time().time + static_cast<double>(delay)});
}

std::vector<ObjectRef>& Scene::poolOf(const Blueprint& blueprint) {
  for (auto& [made, pool] : pools_)
    if (made == &blueprint) return pool;
  return pools_.emplace_back(&blueprint, std::vector<ObjectRef>{}).second;
}

Object& Scene::takeFromPool(const Blueprint& blueprint, const Vec3& position, const Quat& rotation) {
  std::vector<ObjectRef>& pool = poolOf(blueprint);
  while (!pool.empty()) {
    Object* waiting = pool.back().get();
    pool.pop_back();
    // Destroyed meanwhile (a reload), or shown again by someone else: not to be had.
    if (!waiting || waiting->activeSelf() || waiting->isBeingDestroyed()) continue;
    auto startAnew = [this](Object& o) {
      for (auto& c : o.components_) loop_.startAnew(*c);
    };
    forEachInSubtree(waiting->node(), startAnew);
    waiting->node().setPositionAndRotation(position, rotation);
    waiting->setActive(true);
    return *waiting;
  }
  return instantiate(blueprint, position, rotation);
}

void Scene::fillPool(const Blueprint& blueprint, int count) {
  std::vector<ObjectRef>& pool = poolOf(blueprint);
  while (static_cast<int>(pool.size()) < count) {
    beginBuild();
    Object& made = blueprint.build(*this, nullptr);
    made.setActive(false);
    endBuild();
    pool.push_back(made.ref());
  }
}

void Scene::putBackLater(const Blueprint& blueprint, Object& taken, float delay) {
  pendingDestroys_.push_back(
      {taken.ref(), loop_.time().time + static_cast<double>(delay), &blueprint});
}

void Scene::collectSubtree(Object& object, std::vector<Object*>& out) const {
  out.push_back(&object);
  for (Node* child : object.node().children()) collectSubtree(child->object(), out);
}

void Scene::destroyNow(Object& object) {
  if (object.beingDestroyed_) return;
  shapeChanged();
  std::vector<Object*> subtree;
  collectSubtree(object, subtree);
  for (Object* o : subtree) o->beingDestroyed_ = true;
  for (Object* o : subtree)
    for (auto& c : o->components_)
      if (c->activated_) {
        c->activated_ = false;
        c->onDeactivate();
      }
  for (Object* o : subtree)
    for (auto& c : o->components_)
      if (c->created_) c->onDestroy();
  for (Object* o : subtree)
    for (auto& c : o->components_) loop_.forget(*c);

  Node& node = object.node();
  std::vector<Node*>& siblings = node.parent_ ? node.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &node), siblings.end());
  // Children first, so no node outlives its parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) owned_.erase(*it);
  shapeChanged();  // again: a view rebuilt by a destruction hook still held these objects
}

void Scene::runEndOfFrame() {
  destroyDue();
  if (reloadRequested_) {
    reloadNow();
    // A survivor that finds itself doubled destroys the copy on creation: before its first frame.
    // A reload asked for during the reload's own load waits for the end of the next frame.
    destroyDue();
  }
}

void Scene::destroyDue() {
  const double now = loop_.time().time;
  // Destroying runs hooks that may ask for more destruction; those wait for the next frame.
  std::vector<PendingDestroy>& due = dueDestroys_;
  due.clear();
  for (auto it = pendingDestroys_.begin(); it != pendingDestroys_.end();) {
    if (now + 1e-5 >= it->due) {
      due.push_back(*it);
      it = pendingDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingDestroy& d : due) {
    Object* o = d.object.get();
    if (!o) continue;
    if (!d.pool) {
      destroyNow(*o);
    } else if (!o->isBeingDestroyed()) {
      o->setActive(false);
      poolOf(*d.pool).push_back(d.object);
    }
  }
  due.clear();
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> found;
  forEachObject([&](Object& o) {
    if (o.activeInHierarchy() && !o.isBeingDestroyed() && o.tag() == tag) found.push_back(&o);
  });
  return found;
}

Object* Scene::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  forEachObject([&](Object& o) {
    if (!found && o.activeInHierarchy() && !o.isBeingDestroyed() && o.tag() == tag) found = &o;
  });
  return found;
}

Object* Scene::find(std::string_view pathOrName) const {
  // A full path first.
  const std::vector<Node*>* level = &roots_;
  Object* match = nullptr;
  std::string_view rest = pathOrName;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    match = nullptr;
    for (Node* n : *level)
      if (n->object().name() == part) {
        match = &n->object();
        break;
      }
    if (!match) break;
    level = &match->node().children();
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  if (match && rest.empty()) return match;
  // Otherwise a unique name.
  Object* named = nullptr;
  int count = 0;
  forEachObject([&](Object& o) {
    if (o.name() == pathOrName) {
      named = &o;
      ++count;
    }
  });
  return count == 1 ? named : nullptr;
}

std::string Scene::pathOf(const Object& object) const {
  std::string path = object.name();
  for (const Node* n = object.node().parent(); n; n = n->parent())
    path = n->object().name() + "/" + path;
  return path;
}

void Scene::load() {
  if (!loader_) return;
  beginBuild();
  loader_(*this);
  endBuild();
  ++loadCount_;
}

void Scene::unloadAll() {
  while (!roots_.empty()) destroyNow(roots_.back()->object());
  pendingDestroys_.clear();
  pools_.clear();
}

void Scene::reloadNow() {
  reloadRequested_ = false;
  std::vector<Object*> doomed;
  for (Node* root : roots_)
    if (!root->object().survivesReloads()) doomed.push_back(&root->object());
  for (Object* o : doomed) destroyNow(*o);
  std::erase_if(pendingDestroys_, [](const PendingDestroy& d) { return !d.object; });
  for (auto& [made, pool] : pools_) std::erase_if(pool, [](const ObjectRef& r) { return !r; });
  load();
}

}  // namespace platform

#pragma once
// A scene object: name, tag, layer, active flag, one node, and the components that give it life.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/node.h"

namespace platform {

class Component;
class Scene;

class Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& scene() const { return scene_; }
  ObjectRef ref() const { return ObjectRef(this); }
  SlotId slotId() const { return slot_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation and deactivation hooks run inside this call, for the whole subtree.
  void setActive(bool active);

  Node& node() { return node_; }
  const Node& node() const { return node_; }

  // The object lives on through scene reloads (roots only).
  void keepThroughReloads();
  bool survivesReloads() const { return survivesReloads_; }
  bool isBeingDestroyed() const { return beingDestroyed_; }

  // The id the object has in its content file, for references and for writing content back.
  const std::string& contentId() const { return contentId_; }
  void setContentId(std::string id) { contentId_ = std::move(id); }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const;  // this object first, then descendants depth first
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out) const;

  // Adds a component made in code. Its creation and activation run at once if the object is
  // active in the hierarchy; its set-up runs before its first frame step.
  template <class T, class... Args>
  T& addComponent(Args&&... args);

  Component& adoptComponent(std::unique_ptr<Component> component);

 private:
  friend class Scene;
  void refreshActiveInHierarchy(std::vector<Object*>& changed);

  Scene& scene_;
  SlotId slot_;
  std::string name_;
  std::string contentId_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survivesReloads_ = false;
  bool beingDestroyed_ = false;
  Node node_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

#include "platform/scene/component.h"

namespace platform {

template <class T>
T* Object::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (Node* child : node_.children())
    if (T* t = child->object().getComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Node* child : node_.children()) child->object().getComponentsInChildren(out);
}

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->bindType(componentTypeOf<T>());
  // Taken before the adoption: a component's hook may destroy its own object at once, and a cast
  // of the adopted one would then read a dead object.
  T& added = *component;
  adoptComponent(std::move(component));
  return added;
}

}  // namespace platform

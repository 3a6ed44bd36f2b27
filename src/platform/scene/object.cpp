/*
 * Registers objects and components in two process-wide slot tables, so that references can hold an
 * id instead of a pointer, and works out each object's effective active state. An object takes its
 * slot when constructed and a component when adopted; the object's destructor gives up both.
 * Changes of layer or effective activity are also told to the node, for whoever watches it.
 */
#include "platform/scene/object.h"

#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

namespace platform {

SlotTable<Object>& objectSlots() {
  static SlotTable<Object> table;
  return table;
}

SlotTable<Component>& componentSlots() {
  static SlotTable<Component> table;
  return table;
}

ObjectRef::ObjectRef(const Object* object) : id_(object ? object->slotId() : SlotId{}) {}
ComponentRef::ComponentRef(const Component* component)
    : id_(component ? component->slotId() : SlotId{}) {}

Node* NodeRef::get() const {
  Object* o = object_.get();
  return o ? &o->node() : nullptr;
}

Object::Object(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), node_(*this) {
  slot_ = objectSlots().add(this);
}

Object::~Object() {
  for (auto& c : components_) componentSlots().remove(c->slot_);
  objectSlots().remove(slot_);
}

void Object::setLayer(int layer) {
  layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  node_.objectChanged();
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.activeChanged(*this);
}

void Object::keepThroughReloads() {
  if (node_.parent()) node_.setParent(nullptr, true);
  survivesReloads_ = true;
}

// Reads the parent's cached flag, so the walk must go parents first: once a parent is off, a child
// whose own activeSelf_ is true turns inactive too. Only objects whose state flipped are added to
// `changed`.
void Object::refreshActiveInHierarchy(std::vector<Object*>& changed) {
  const Node* parent = node_.parent();
  const bool now = activeSelf_ && (!parent || parent->object().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    node_.objectChanged();
    changed.push_back(this);
  }
  for (Node* child : node_.children()) child->object().refreshActiveInHierarchy(changed);
}

Component& Object::adoptComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Back pointer, slot, sequence and type are set before componentAdded, as the component's hooks
  // may run inside that call.
  c.object_ = this;
  c.slot_ = componentSlots().add(&c);
  c.sequence_ = scene_.loop().nextSequence();
  if (!c.type_) c.type_ = &componentTypeOf<Component>();
  components_.push_back(std::move(component));
  scene_.componentAdded(c);
  return c;
}

}  // namespace platform

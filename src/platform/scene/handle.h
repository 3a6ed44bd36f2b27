#pragma once
// References to scene objects and components that read as "none" once the target is destroyed.
// A handle is a slot index plus the generation the slot had when the target was made; destroying
// the target bumps the generation, so old handles stop resolving. Generations never restart, not
// even across scene reloads.
#include <cstdint>
#include <vector>

namespace platform {

class Object;
class Component;

struct SlotId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never handed out: a default SlotId is none
  bool operator==(const SlotId&) const = default;
};

// A table of live targets of one kind. Process-wide, so handles stay meaningful for the whole run.
template <class T>
class SlotTable {
 public:
  SlotId add(T* target) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({nullptr, 0});
    }
    Slot& slot = slots_[index];
    ++slot.generation;
    slot.target = target;
    return {index, slot.generation};
  }
  void remove(SlotId id) {
    if (get(id) == nullptr) return;
    slots_[id.index].target = nullptr;
    ++slots_[id.index].generation;
    free_.push_back(id.index);
  }
  T* get(SlotId id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
  }

 private:
  struct Slot {
    T* target;
    std::uint32_t generation;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

SlotTable<Object>& objectSlots();
SlotTable<Component>& componentSlots();

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(const Object* object);  // NOLINT: a live object converts to its handle
  Object* get() const { return objectSlots().get(id_); }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return get() == other.get(); }
  SlotId id() const { return id_; }

 private:
  SlotId id_;
};

class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(std::nullptr_t) {}
  ComponentRef(const Component* component);  // NOLINT
  Component* get() const { return componentSlots().get(id_); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ComponentRef& other) const { return get() == other.get(); }
  SlotId id() const { return id_; }

 private:
  SlotId id_;
};

// A handle to an object, used for its node: `NodeRef jumpTargetPos;`
class Node;
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(std::nullptr_t) {}
  NodeRef(const Object* object) : object_(object) {}  // NOLINT
  Node* get() const;
  Node* operator->() const { return get(); }
  Node& operator*() const { return *get(); }
  explicit operator bool() const { return object_.get() != nullptr; }
  bool operator==(const NodeRef& other) const { return object_ == other.object_; }
  const ObjectRef& object() const { return object_; }

 private:
  ObjectRef object_;
};

// A typed component handle: `Ref<PlayerBehavior> player;`
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* component) : ref_(component) {}  // NOLINT
  T* get() const { return static_cast<T*>(ref_.get()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  const ComponentRef& untyped() const { return ref_; }

 private:
  ComponentRef ref_;
};

}  // namespace platform

#pragma once
// Components give scene objects their behaviour. A component overrides the hooks it needs; the
// loop visits a component only for the per-frame hooks its type defines.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/code_names.h"
#include "platform/scene/call_name.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace platform {

class Object;
class Node;
struct ComponentSchema;  // settings and operations, for content and tools

enum Hook : std::uint32_t {
  kHookStep = 1u << 0,
  kHookLateStep = 1u << 1,
  kHookAppQuit = 1u << 2,
  kHookPause = 1u << 3,
};

struct ComponentType {
  std::string name;  // the name content uses; empty for types made only in code
  std::uint32_t hooks = 0;
  int executionOrder = 0;  // lower runs first within each hook
  // A fresh one for content to set up; null for a type only code can make.
  std::unique_ptr<Component> (*create)() = nullptr;
  const ComponentSchema* schema = nullptr;
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Node& node() const;
  ComponentRef ref() const { return ComponentRef(this); }
  SlotId slotId() const { return slot_; }
  const ComponentType& type() const { return *type_; }
  bool isActive() const;  // its object is active in the hierarchy and it is not being destroyed

  // Hooks. Creation runs once, when the object is first active; activation on each activation;
  // set-up once, before the first frame step.
  virtual void onCreate() {}
  virtual void onActivate() {}
  virtual void onDeactivate() {}
  virtual void onSetUp() {}
  virtual void onStep() {}
  virtual void onLateStep() {}
  virtual void onDestroy() {}
  virtual void onAppQuit() {}
  virtual void onPause(bool /*paused*/) {}
  virtual void onTriggerEnter(Object& /*other*/) {}
  virtual void onTriggerExit(Object& /*other*/) {}
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  // The interface laid this object's RectNode out at a new size (its rect in its parent's units).
  virtual void onRectSizeChanged() {}
  // One of its settings or state fields was written by name (content, the driver's `set`), not
  // through the component's own code.
  virtual void onSettingWritten() {}

  // Timed routines, owned by this component: they die with it, and with its object's deactivation.
  // The first part runs at once, inside this call.
  RoutineHandle startRoutine(Routine routine);
  RoutineHandle startRoutine(std::string name, Routine routine);
  void stopRoutine(std::string_view name);  // every running routine of that name
  void stopRoutine(RoutineHandle routine);
  void stopAllRoutines();
  bool isRoutineRunning(std::string_view name) const;
  // The same, named after the routine's own member function, so a misspelt name does not build:
  // startRoutine<&PlayerBehavior::Ebb>(container) runs Ebb(container) as "Ebb", and
  // stopRoutine<&PlayerBehavior::Ebb>() stops it.
  template <auto R, class... Args>
  RoutineHandle startRoutine(Args&&... args) {
    return startNamedRoutine(
        CallName::ofCode(memberName<R>()),
        (static_cast<MemberOwner<decltype(R)>*>(this)->*R)(std::forward<Args>(args)...));
  }
  template <auto R>
  void stopRoutine() {
    stopRoutine(memberName<R>());
  }
  template <auto R>
  bool isRoutineRunning() const {
    return isRoutineRunning(memberName<R>());
  }

  // Calls by name after a delay in scaled seconds, run once; dropped if this component is
  // destroyed first. They run whether or not the object is active.
  void scheduleCall(std::string name, float delay, std::function<void()> call);
  template <class T>
  void scheduleCall(std::string name, float delay, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    scheduleCall(std::move(name), delay, [self, method] { (self->*method)(); });
  }
  void cancelCall(std::string_view name);
  bool isCallScheduled(std::string_view name) const;
  // The same, named after the method called: scheduleCall<&GameStateManager::SetDefaults>(0.01f).
  template <auto M>
  void scheduleCall(float delay) {
    scheduleMemberCall(CallName::ofCode(memberName<M>()), delay, [](Component& self) {
      (static_cast<MemberOwner<decltype(M)>&>(self).*M)();
    });
  }
  template <auto M>
  void cancelCall() {
    cancelCall(memberName<M>());
  }
  template <auto M>
  bool isCallScheduled() const {
    return isCallScheduled(memberName<M>());
  }

  // Platform bookkeeping.
  void bindType(const ComponentType& type) { type_ = &type; }
  std::uint64_t sequence() const { return sequence_; }
  bool isCreated() const { return created_; }
  bool isSetUp() const { return setUp_; }

 private:
  template <class M>
  struct MemberOwnerOf;
  template <class T, class R, class... A>
  struct MemberOwnerOf<R (T::*)(A...)> {
    using type = T;
  };
  template <class M>
  using MemberOwner = typename MemberOwnerOf<M>::type;

  RoutineHandle startNamedRoutine(CallName name, Routine routine);
  // A call of a member function by its own name: nothing to keep but the function.
  void scheduleMemberCall(CallName name, float delay, void (*call)(Component&));

  friend class Object;
  friend class Scene;
  friend class FrameLoop;
  friend class RoutineScheduler;

  Object* object_ = nullptr;
  // Its routines now running: a component with none is passed over when routines are stopped.
  std::uint32_t routineCount_ = 0;
  const ComponentType* type_ = nullptr;
  SlotId slot_;
  std::uint64_t sequence_ = 0;  // creation order, breaks ties in the execution order
  bool created_ = false;
  bool activated_ = false;
  bool setUp_ = false;
  bool awaitingSetUp_ = false;
};

template <class T>
constexpr std::uint32_t hooksDefinedBy() {
  std::uint32_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::onStep), void (Component::*)()>) hooks |= kHookStep;
  if constexpr (!std::is_same_v<decltype(&T::onLateStep), void (Component::*)()>)
    hooks |= kHookLateStep;
  if constexpr (!std::is_same_v<decltype(&T::onAppQuit), void (Component::*)()>)
    hooks |= kHookAppQuit;
  if constexpr (!std::is_same_v<decltype(&T::onPause), void (Component::*)(bool)>)
    hooks |= kHookPause;
  return hooks;
}

// The one type record of a C++ component type; content registration names it.
template <class T>
ComponentType& componentTypeOf() {
  static ComponentType type = [] {
    ComponentType t;
    t.hooks = hooksDefinedBy<T>();
    if constexpr (std::is_default_constructible_v<T>)
      t.create = []() -> std::unique_ptr<Component> { return std::unique_ptr<Component>(new T()); };
    return t;
  }();
  return type;
}

}  // namespace platform

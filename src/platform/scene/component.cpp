/*
 * Passes a component's routine and delayed-call requests to the current frame loop, which must
 * exist by then. Routines are tied to the component itself, delayed calls to its slot id, which
 * stops resolving once the component is destroyed.
 */
#include "platform/scene/component.h"

#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"

namespace platform {

Component::~Component() = default;

// Needs `object_` set; unlike isActive, it doesn't test for null.
Node& Component::node() const { return object_->node(); }

// The frame loop asks this before each step or set-up, so a component whose object is being
// destroyed gets neither.
bool Component::isActive() const {
  return object_ && object_->activeInHierarchy() && !object_->isBeingDestroyed();
}

// The empty braces give an empty CallName: this routine has no name to be stopped by.
RoutineHandle Component::startRoutine(Routine routine) {
  return FrameLoop::current().routines().start(*this, {}, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string name, Routine routine) {
  return startNamedRoutine(CallName(std::move(name)), std::move(routine));
}

// Both named forms of startRoutine end here, with a copied or a lasting name.
RoutineHandle Component::startNamedRoutine(CallName name, Routine routine) {
  return FrameLoop::current().routines().start(*this, std::move(name), std::move(routine));
}

void Component::stopRoutine(std::string_view name) {
  FrameLoop::current().routines().stopNamed(*this, name);
}

void Component::stopRoutine(RoutineHandle routine) {
  FrameLoop::current().routines().stop(routine);
}

void Component::stopAllRoutines() { FrameLoop::current().routines().stopOwnedBy(*this); }

bool Component::isRoutineRunning(std::string_view name) const {
  return FrameLoop::current().routines().isNamedRunning(*this, name);
}

void Component::scheduleCall(std::string name, float delay, std::function<void()> call) {
  FrameLoop::current().calls().schedule(slot_, CallName(std::move(name)), delay, std::move(call));
}

// A plain function pointer captures nothing; the component comes in as its argument.
void Component::scheduleMemberCall(CallName name, float delay, void (*call)(Component&)) {
  FrameLoop::current().calls().schedule(slot_, std::move(name), delay, call);
}

void Component::cancelCall(std::string_view name) {
  FrameLoop::current().calls().cancel(slot_, name);
}

bool Component::isCallScheduled(std::string_view name) const {
  return FrameLoop::current().calls().isScheduled(slot_, name);
}

}  // namespace platform

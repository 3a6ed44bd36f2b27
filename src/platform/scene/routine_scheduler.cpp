/*
 * Runs coroutines step by step: launch gives each one a slot in entries_ and runs its first part
 * at once, the awaitables record what it waits for, and a frame or fixed-step pass resumes it when
 * that has come. order_ lists the slots in starting order, and wakeAt_ holds at the same places
 * the time from which a frame pass looks at them. A routine that ends or is stopped goes through
 * finish, which destroys its frame, stops its nested routines and wakes those waiting for it. Its
 * slot rests in retired_ until a pass has dropped it from order_.
 */
#include "platform/scene/routine_scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

// Wake times that are not times: minus infinity passes the frame pass's glance at any hour, plus
// infinity never does.
constexpr double kLook = -std::numeric_limits<double>::infinity();
constexpr double kNotInFramePass = std::numeric_limits<double>::infinity();

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.live && e.coroutine) e.coroutine.destroy();
}

// A slot is reused with a higher generation, so an old handle finds nothing: after slot 3 is
// launched again, handle (3, 1) no longer matches generation 2. The pointer holds only until
// entries_ grows.
RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle r) {
  if (!r || r.index() >= entries_.size()) return nullptr;
  Entry& e = entries_[r.index()];
  return (e.live && e.generation == r.generation()) ? &e : nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle r) const {
  return const_cast<RoutineScheduler*>(this)->find(r);
}

RoutineHandle RoutineScheduler::start(Component& owner, CallName name, Routine routine) {
  // The refused routine is still owned by the parameter, whose destructor frees its frame.
  if (!owner.isActive()) {
    log::error("routine " + std::string(name.empty() ? "(unnamed)" : name.view()) +
               " not started: object " + owner.object().name() + " is inactive");
    return {};
  }
  return launch(owner.slotId(), std::move(name), std::move(routine), {});
}

// Must be called while the awaiting routine runs: current() is then that routine, which becomes
// the parent and lends its owner.
RoutineHandle RoutineScheduler::startChild(Routine routine) {
  const RoutineHandle parentHandle = current();
  const Entry* parent = find(parentHandle);
  return launch(parent ? parent->owner : SlotId{}, {}, std::move(routine), parentHandle);
}

RoutineHandle RoutineScheduler::launch(SlotId owner, CallName name, Routine routine,
                                       RoutineHandle parent) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e.coroutine = routine.release();
  e.owner = owner;
  e.name = std::move(name);
  // The first launch in a slot makes this 1; generation 0 is kept for the empty handle.
  ++e.generation;
  e.live = true;
  e.running = false;
  e.stopRequested = false;
  e.wait = Wait::None;
  e.target = {};
  e.parent = parent;
  e.hasChildren = false;
  e.awaited = false;
  if (Entry* p = find(parent)) p->hasChildren = true;
  const RoutineHandle handle(index, e.generation);
  // Set before the first part runs, because every await in it reaches the scheduler through the
  // promise.
  e.coroutine.promise().self = handle;
  e.coroutine.promise().scheduler = this;
  e.position = static_cast<std::uint32_t>(order_.size());
  order_.push_back(index);
  wakeAt_.push_back(kNotInFramePass);
  ++live_;
  // Counted before resume: a routine that ends in its first part is counted off again by finish.
  if (Component* c = componentSlots().get(owner)) ++c->routineCount_;
  resume(index);  // the first part runs at once
  return handle;
}

void RoutineScheduler::resume(std::uint32_t index) {
  Routine::Handle coroutine = entries_[index].coroutine;
  const RoutineHandle self = coroutine.promise().self;
  entries_[index].running = true;
  entries_[index].wait = Wait::None;
  setWake(entries_[index], kNotInFramePass);
  // The routine it may have been started from, or whose wait it ended, runs on once it returns.
  const RoutineHandle outer = current_;
  current_ = self;
  coroutine.resume();  // may start or stop routines: entries_ can grow
  current_ = outer;
  // Fetched only now, since a reference taken before the resume would dangle if entries_ had
  // grown. A routine that reached its end counts as finished naturally even if a stop was
  // requested meanwhile.
  Entry& e = entries_[index];
  e.running = false;
  if (coroutine.done())
    finish(index, true);
  else if (e.stopRequested)
    finish(index, false);
}

void RoutineScheduler::finish(std::uint32_t index, bool naturally) {
  Entry& e = entries_[index];
  const RoutineHandle self(index, e.generation);
  // These two flags spare a routine without nested routines or waiters the scans over all entries
  // below.
  const bool hasChildren = e.hasChildren, awaited = e.awaited;
  e.coroutine.destroy();
  e.coroutine = {};
  e.live = false;
  e.name.clear();
  setWake(e, kNotInFramePass);
  retired_.push_back(index);  // reusable once the pass order no longer names it
  --live_;
  if (Component* c = componentSlots().get(e.owner); c && c->routineCount_ > 0) --c->routineCount_;
  // A nested routine is part of the one awaiting it: stopping that one stops it too.
  if (hasChildren)
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].live && entries_[i].parent == self) requestStop(i);
  // Whoever waited for this routine goes on: at once when it ran to its end inside a pass,
  // otherwise in the next routine pass.
  if (!awaited) return;
  // Goes by index and reads the size anew each round, because a resumed waiter may start routines
  // and move entries_.
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& w = entries_[i];
    if (!w.live || w.wait != Wait::Routine || w.target != self) continue;
    if (naturally && !w.running) {
      resume(i);
    } else {
      w.wait = Wait::Ready;
      setWake(w, kLook);
    }
  }
}

void RoutineScheduler::requestStop(std::uint32_t index) {
  Entry& e = entries_[index];
  if (!e.live) return;
  // A coroutine may only be destroyed while suspended. One that is starting or resuming another
  // routine counts as running too.
  if (e.running) {
    e.stopRequested = true;  // takes effect when it next suspends
    return;
  }
  finish(index, false);
}

void RoutineScheduler::stop(RoutineHandle routine) {
  if (find(routine)) requestStop(routine.index());
}

// The owner's count lets components without routines, which are asked as well, return without a
// scan.
void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
  if (owner.routineCount_ == 0) return;
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.live && e.owner == owner.slotId() && e.name == name) requestStop(i);
  }
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
  if (owner.routineCount_ == 0) return;
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live && entries_[i].owner == owner.slotId()) requestStop(i);
}

// A stop is not a natural end, so no waiter is resumed here; it is only made ready and then
// stopped in its own turn.
void RoutineScheduler::stopAll() {
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live) requestStop(i);
}

bool RoutineScheduler::isRunning(RoutineHandle routine) const { return find(routine) != nullptr; }

// Unlike isRunning, treats a routine that was asked to stop but has not yet suspended as already
// gone.
bool RoutineScheduler::isNamedRunning(const Component& owner, std::string_view name) const {
  if (owner.routineCount_ == 0) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.live && !e.stopRequested && e.owner == owner.slotId() && e.name == name;
  });
}

RoutineHandle RoutineScheduler::current() const {
  return current_;
}

void RoutineScheduler::waitFrame(RoutineHandle self) {
  if (Entry* e = find(self)) {
    e->wait = Wait::Frame;
    // The pass wants a later frame than this one: suspended in frame 10, the routine goes on in
    // frame 11 at the earliest, even if the current pass has yet to reach it.
    e->suspendedFrame = time_.frameCount;
    setWake(*e, kLook);
  }
}

void RoutineScheduler::waitSeconds(RoutineHandle self, float s) {
  if (Entry* e = find(self)) {
    e->wait = Wait::Seconds;
    e->suspendedFrame = time_.frameCount;
    // At time 2.0 a wait of 0.5 is due from 2.5. A wait of 0 still lasts until a later frame,
    // through suspendedFrame.
    e->wakeTime = time_.time + static_cast<double>(s);
    setWake(*e, e->wakeTime);
  }
}

void RoutineScheduler::waitFixedStep(RoutineHandle self) {
  if (Entry* e = find(self)) {
    e->wait = Wait::FixedStep;
    // No wake time is set: resume already put it at kNotInFramePass, so frame passes skip this
    // routine.
    e->suspendedFixedStep = fixedSteps_;
    fixedStepWaited_ = true;
  }
}

void RoutineScheduler::waitRoutine(RoutineHandle self, RoutineHandle target) {
  if (Entry* e = find(self)) {
    Entry* awaited = find(target);
    // Without this mark finish would skip its search for waiters and this routine would never go
    // on. If the target has already ended nobody will wake it, so it is made ready for a later
    // frame instead.
    if (awaited) awaited->awaited = true;
    e->wait = awaited ? Wait::Routine : Wait::Ready;
    e->target = target;
    e->suspendedFrame = time_.frameCount;
    setWake(*e, awaited ? kNotInFramePass : kLook);
  }
}

void RoutineScheduler::resumeAfterFixedStep() {
  // Raised before the pass: a routine that suspended at count 4 is due at 5, and if it waits again
  // during this pass it stores 5 and holds until 6.
  ++fixedSteps_;
  resumePass(true);
}
void RoutineScheduler::resumeFramePass() { resumePass(false); }

void RoutineScheduler::resumePass(bool fixedStepPass) {
  if (fixedStepPass) {
    if (!fixedStepWaited_) return;
    fixedStepWaited_ = false;  // set again by whoever is still waiting or begins to
  }
  // While any pass is under way, order_ may grow but not be compacted, so the positions that
  // passes step through stay valid.
  ++passDepth_;
  // Routines started during the pass are appended and have already run their first part; they
  // (and anything that waited again) keep for the next frame, or the next fixed step.
  const std::size_t count = order_.size();
  for (std::size_t k = 0; k < count; ++k) {
    // Only the fixed step's pass looks at every routine; the frame's passes over those whose
    // wait has not come at a glance, by hasCome's test, in a loop that only reads.
    if (!fixedStepPass) {
      const double now = time_.time + kDueMargin;
      // Taken afresh each round, since a routine started by the last resume may have moved
      // wakeAt_.
      const double* wake = wakeAt_.data();
      while (k < count && !(now >= wake[k])) ++k;
      if (k == count) break;
    }
    const std::uint32_t index = order_[k];
    Entry& e = entries_[index];
    // Ended routines stay listed in order_ until it is compacted.
    if (!e.live || e.running) continue;
    bool due = false;
    if (fixedStepPass) {
      due = e.wait == Wait::FixedStep && e.suspendedFixedStep < fixedSteps_;
      if (e.wait == Wait::FixedStep && !due) fixedStepWaited_ = true;
    } else if (e.suspendedFrame < time_.frameCount) {
      switch (e.wait) {
        case Wait::Frame:
        case Wait::Ready:
          due = true;
          break;
        case Wait::Seconds:
          due = hasCome(time_, e.wakeTime);
          break;
        // Waits for another routine are ended by finish, those for a fixed step by the other pass.
        default:
          break;
      }
    }
    if (!due) continue;
    if (!components_.get(e.owner)) {  // owner gone without telling us
      requestStop(index);
      continue;
    }
    resume(index);
  }
  --passDepth_;
  if (passDepth_ == 0) compactOrder();
}

// Closes the gaps left by ended routines, keeping the rest in order: with slots 0, 1, 2 listed and
// 1 ended, 0 and 2 remain and slot 2 moves to position 1. Only then are retired slots free again;
// reused earlier, a slot would be listed twice and visited twice in a pass.
void RoutineScheduler::compactOrder() {
  if (retired_.empty()) return;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    Entry& e = entries_[order_[k]];
    if (!e.live) continue;
    e.position = static_cast<std::uint32_t>(kept);
    order_[kept] = order_[k];
    wakeAt_[kept] = wakeAt_[k];
    ++kept;
  }
  order_.resize(kept);
  wakeAt_.resize(kept);
  free_.insert(free_.end(), retired_.begin(), retired_.end());
  retired_.clear();
}

// Awaitables.

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitFrame(h.promise().self);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitSeconds(h.promise().self, seconds);
}
void NextFixedStep::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitFixedStep(h.promise().self);
}
// A target that has already ended lets the awaiting routine run on without suspending.
bool RoutineEnd::await_ready() const { return !FrameLoop::current().routines().isRunning(target); }
void RoutineEnd::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitRoutine(h.promise().self, target);
}

// Starts the nested routine here, while the awaiting one is still current. Its first part runs
// inside startChild, and if it ends there the awaiting routine goes on without suspending.
bool Routine::await_ready() {
  started_ = FrameLoop::current().routines().startChild(std::move(*this));
  return !FrameLoop::current().routines().isRunning(started_);
}
// Reached only when the nested routine outlived its first part, so started_ names a live one to
// wait for.
void Routine::await_suspend(Handle waiting) {
  waiting.promise().scheduler->waitRoutine(waiting.promise().self, started_);
}

}  // namespace platform

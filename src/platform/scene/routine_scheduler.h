#pragma once
// Runs the timed routines of all components. Each routine belongs to one component and dies with
// it; frames are owned here and nowhere else.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/call_name.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/scene/time.h"

namespace platform {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts the routine and runs its first part at once. Returns none if the owner is inactive.
  RoutineHandle start(Component& owner, CallName name, Routine routine);
  void stop(RoutineHandle routine);
  void stopNamed(const Component& owner, std::string_view name);
  void stopOwnedBy(const Component& owner);
  void stopAll();
  bool isRunning(RoutineHandle routine) const;
  bool isNamedRunning(const Component& owner, std::string_view name) const;
  std::size_t count() const { return live_; }

  // Loop phases.
  void resumeAfterFixedStep();
  void resumeFramePass();

  // Used by the awaitables of the running routine.
  void waitFrame(RoutineHandle self);
  void waitSeconds(RoutineHandle self, float seconds);
  void waitFixedStep(RoutineHandle self);
  void waitRoutine(RoutineHandle self, RoutineHandle target);
  RoutineHandle current() const;
  RoutineHandle startChild(Routine routine);

 private:
  enum class Wait { None, Frame, Seconds, FixedStep, Routine, Ready };
  struct Entry {
    Routine::Handle coroutine;
    SlotId owner;
    CallName name;
    std::uint32_t generation = 0;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
    Wait wait = Wait::None;
    int suspendedFrame = 0;
    std::uint64_t suspendedFixedStep = 0;  // fixed steps seen when it began to wait
    double wakeTime = 0.0;
    RoutineHandle target;
    RoutineHandle parent;  // set when started by `co_await Child()`: part of that routine
    // Whether a routine was ever started under this one, or waited for it: only then does its
    // end look for them.
    bool hasChildren = false;
    bool awaited = false;
    std::uint32_t position = 0;  // in order_
  };

  Entry* find(RoutineHandle routine);
  const Entry* find(RoutineHandle routine) const;
  RoutineHandle launch(SlotId owner, CallName name, Routine routine, RoutineHandle parent);
  void resume(std::uint32_t index);
  void finish(std::uint32_t index, bool naturally);
  void requestStop(std::uint32_t index);
  void resumePass(bool fixedStepPass);
  void compactOrder();
  void setWake(const Entry& e, double moment) { wakeAt_[e.position] = moment; }

  const Time& time_;
  const SlotTable<Component>& components_ = componentSlots();
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> retired_;  // finished, still named in order_
  std::vector<std::uint32_t> order_;    // start order, for a deterministic pass
  // Beside order_: the time from which each may be due in the frame pass (-inf: look at it,
  // +inf: it waits for something else), so the pass passes over the others at a glance.
  std::vector<double> wakeAt_;
  RoutineHandle current_;  // the routine running now, if any
  std::size_t live_ = 0;
  int passDepth_ = 0;
  std::uint64_t fixedSteps_ = 0;
  // Some routine may wait for the fixed step: when none does, its pass looks at nothing.
  bool fixedStepWaited_ = false;
};

}  // namespace platform

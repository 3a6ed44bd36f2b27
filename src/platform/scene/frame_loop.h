#pragma once
// The main loop: owns the scene, the clock, the routines and the scheduled calls, and runs one
// frame at a time in a fixed order (see runFrame).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scheduled_calls.h"
#include "platform/scene/time.h"

namespace platform {

class Component;
class Scene;

// The execution order within a hook and among components started together: lower
// `executionOrder` first, then creation order. No two components share a place in it.
bool runsBefore(const Component* a, const Component* b);

class FrameLoop {
 public:
  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop of this run; one exists at a time.
  static FrameLoop& current();
  static bool exists();

  Time& time() { return time_; }
  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }
  ScheduledCalls& calls() { return calls_; }

  // One frame of `realSeconds` real time.
  void runFrame(float realSeconds);

  // Services fill the frame's fixed physics step, and add what runs before each frame (input,
  // then interface events) and after it (interface layout, drawing), in the order added.
  void setFixedStep(std::function<void()> step) { fixedStep_ = std::move(step); }
  void addBeforeFrame(std::function<void()> before) { beforeFrame_.push_back(std::move(before)); }
  void addAfterFrame(std::function<void()> after) { afterFrame_.push_back(std::move(after)); }

  void sendAppQuit();
  void sendPause(bool paused);

  // Component bookkeeping, used by the scene.
  void queueSetUp(Component& c);
  // Quit and pause reach every created component, set up or not yet.
  void listForNotices(Component& c);
  void runPendingSetUps();
  void forget(Component& c);  // the component is being destroyed
  // An inactive component used again (from a pool): next activated, it is set up again and runs
  // as though made now, after every component made before.
  void startAnew(Component& c);
  std::uint64_t nextSequence() { return nextSequence_++; }

 private:
  // Components of one per-frame hook, ordered by (execution order, creation sequence).
  class HookList {
   public:
    void insert(Component* c);
    void remove(Component* c);
    template <class F>
    void forEachActive(F&& f);
    std::size_t size() const { return items_.size(); }

   private:
    std::vector<Component*> items_;
    std::vector<Component*> added_;  // during an iteration; merged when it ends
    std::vector<Component*> merging_;
    bool holes_ = false;
    int iterating_ = 0;
  };

  Time time_;
  RoutineScheduler routines_;
  ScheduledCalls calls_;
  std::unique_ptr<Scene> scene_;
  HookList steps_, lateSteps_, appQuits_, pauses_;
  std::vector<Component*> pendingSetUps_;
  std::vector<Component*> setUpBatch_;
  std::function<void()> fixedStep_;
  std::vector<std::function<void()>> beforeFrame_;
  std::vector<std::function<void()>> afterFrame_;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace platform

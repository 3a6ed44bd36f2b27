#pragma once
// Calls scheduled by name after a delay in scaled seconds; each runs once and belongs to the
// component that scheduled it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/call_name.h"
#include "platform/scene/handle.h"
#include "platform/scene/time.h"

namespace platform {

class Component;

class ScheduledCalls {
 public:
  explicit ScheduledCalls(const Time& time) : time_(time) {}

  void schedule(SlotId owner, CallName name, float delay, std::function<void()> call);
  // The owner's member function: called on the owner, which must be a component.
  void schedule(SlotId owner, CallName name, float delay, void (*memberCall)(Component&));
  void cancel(SlotId owner, std::string_view name);
  void cancelOwnedBy(SlotId owner);
  void cancelAll();
  bool isScheduled(SlotId owner, std::string_view name) const;
  std::size_t count() const { return calls_.size(); }

  // Runs the calls that are due, earliest first; calls scheduled meanwhile wait for a later frame.
  void runDue();

 private:
  struct Call {
    SlotId owner;
    CallName name;
    double due = 0.0;
    int scheduledFrame = 0;
    std::uint64_t sequence = 0;
    std::function<void()> call;
    void (*memberCall)(Component&) = nullptr;
    void drop() {
      call = nullptr;
      memberCall = nullptr;
    }
  };
  const Time& time_;
  std::vector<Call> calls_;
  std::vector<Call> due_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace platform

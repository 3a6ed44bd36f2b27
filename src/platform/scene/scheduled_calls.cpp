/*
 * Holds delayed calls in an unsorted list; runDue moves the ripe ones to a second list, sorts them
 * and runs them. Cancelling reaches both lists, so a call can withdraw a later one of the same
 * pass. Scheduling touches only the first list, so a running call may add more without disturbing
 * the pass.
 */
#include "platform/scene/scheduled_calls.h"

#include <algorithm>
#include <utility>

namespace platform {

void ScheduledCalls::schedule(SlotId owner, CallName name, float delay,
                              std::function<void()> call) {
  calls_.push_back({owner, std::move(name), time_.time + static_cast<double>(delay),
                    time_.frameCount, nextSequence_++, std::move(call)});
}

void ScheduledCalls::schedule(SlotId owner, CallName name, float delay,
                              void (*memberCall)(Component&)) {
  calls_.push_back({owner, std::move(name), time_.time + static_cast<double>(delay),
                    time_.frameCount, nextSequence_++, nullptr, memberCall});
}

void ScheduledCalls::cancel(SlotId owner, std::string_view name) {
  auto matches = [&](const Call& c) { return c.owner == owner && c.name == name; };
  std::erase_if(calls_, matches);
  // Emptied in place, not erased: runDue walks due_ by index, and a removal would shift the
  // entries after it.
  for (Call& c : due_)  // due in the pass now running, not yet run
    if (matches(c)) c.drop();
}

void ScheduledCalls::cancelOwnedBy(SlotId owner) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
  for (Call& c : due_)
    if (c.owner == owner) c.drop();
}

void ScheduledCalls::cancelAll() {
  calls_.clear();
  for (Call& c : due_) c.drop();
}

bool ScheduledCalls::isScheduled(SlotId owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void ScheduledCalls::runDue() {
  due_.clear();
  for (auto it = calls_.begin(); it != calls_.end();) {
    // A call made with delay 0 in frame 7 is already due by time, but the frame test holds it
    // until frameCount reaches 8.
    if (it->scheduledFrame < time_.frameCount && hasCome(time_, it->due)) {
      due_.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (std::size_t i = 0; i < due_.size(); ++i) {
    // An earlier call of this pass may have cancelled this one.
    if (void (*memberCall)(Component&) = std::exchange(due_[i].memberCall, nullptr)) {
      if (Component* owner = componentSlots().get(due_[i].owner)) memberCall(*owner);
      continue;
    }
    // Moved to a local so that a call which cancels itself does not destroy the function while it
    // runs.
    std::function<void()> call = std::move(due_[i].call);
    if (call) call();
  }
  due_.clear();
}

}  // namespace platform

#pragma once
// An event: listeners called in the order they were added. A listener bound to a component is
// skipped once that component is destroyed, so nobody has to remove it.
#include <deque>
#include <functional>

#include "platform/scene/handle.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Bound to `owner`: called only while the owner exists.
  void add(const Component& owner, Listener listener) {
    listeners_.push_back({ComponentRef(&owner), true, std::move(listener)});
  }
  // Unbound: called for the life of the event.
  void add(Listener listener) {
    listeners_.push_back({ComponentRef(), false, std::move(listener)});
  }

  void invoke(Args... args) {
    ++depth_;
    // Listeners added by a listener wait for the next invocation; a deque keeps the running
    // listener in place while others are appended.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Entry& e = listeners_[i];
      if (e.bound && !e.owner) continue;
      e.call(args...);
    }
    if (--depth_ == 0)
      std::erase_if(listeners_, [](const Entry& e) { return e.bound && !e.owner; });
  }

  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    ComponentRef owner;
    bool bound;
    Listener call;
  };
  std::deque<Entry> listeners_;
  int depth_ = 0;
};

}  // namespace platform

#pragma once
// The event analytics client: named events with one text parameter, and a start-up check that the
// services it needs are present on the device. The check completes on the client's own thread; in
// the browser, which gives the game one thread, in a task of its own after the caller's.
#include <functional>
#include <string>
#include <string_view>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace platform {

enum class DependencyStatus { Available, Missing, Disabled, UpdateRequired };

std::string_view dependencyStatusName(DependencyStatus status);

// The client's default app, handed over when the check completes.
struct AppHandle {
  std::string name;
};

class EventAnalytics {
 public:
  // Runs on the check's thread, never on the main loop; in the browser on the one thread, but never
  // inside the call that started the check.
  using DependencyCheckDone = std::function<void(DependencyStatus, const AppHandle&)>;

  EventAnalytics() = default;
  ~EventAnalytics();  // waits for a check still running
  EventAnalytics(const EventAnalytics&) = delete;
  EventAnalytics& operator=(const EventAnalytics&) = delete;

  // Starts the check and returns at once. A check still running is waited for first.
  void checkDependencies(DependencyCheckDone done);
  // Blocks until the last check's completion has returned; call it before freeing anything the
  // completion writes. Main loop only.
  void waitForDependencyCheck();

  void logEvent(std::string_view name, std::string_view parameterName,
                std::string_view parameterValue);

  // What the check finds on this device (Available unless a test says otherwise).
  void setCheckOutcome(DependencyStatus status) { outcome_ = status; }
  void reset();  // as at the start of a run (tests)

 private:
#ifdef __EMSCRIPTEN__
  static void completeDeferred(void* client);
  std::function<void()> pending_;  // the completion, until its task (or a wait) runs it
#else
  std::thread check_;
#endif
  DependencyStatus outcome_ = DependencyStatus::Available;
};

EventAnalytics& eventAnalytics();

}  // namespace platform

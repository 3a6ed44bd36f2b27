#pragma once
// Timed routines: C++20 coroutines that wait between their steps.
//
//   Routine Falling() {
//     while (t <= 1) { ...; co_await nextFrame(); }
//     co_await seconds(0.5f);
//   }
//   startRoutine("Falling", Falling());
//
// A routine is a member function of its component (never a capturing lambda); arguments are
// taken by value. Awaiting another Routine starts it under the same owner and waits for its end.
//
// A routine's frame is kept when it ends and given to the next routine of its size, so routines
// started in play (a lock after a hit, a slow motion) allocate nothing once as many have run at
// once as ever will.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class RoutineScheduler;

class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::uint32_t index, std::uint32_t generation)
      : index_(index), generation_(generation) {}
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  explicit operator bool() const { return generation_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineHandle self;
    RoutineScheduler* scheduler = nullptr;  // that runs it: its waits are told there
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();  // made but never started
  }

  Handle release() { return std::exchange(handle_, {}); }

  // `co_await Other();` inside a routine: start it under the same owner, wait until it ends.
  bool await_ready();
  void await_suspend(Handle waiting);
  void await_resume() {}

 private:
  Handle handle_;
  RoutineHandle started_;
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct NextFixedStep {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct RoutineEnd {
  RoutineHandle target;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

// Wait one frame: resume in the next frame's routine pass.
inline NextFrame nextFrame() { return {}; }
// Wait this many scaled seconds (while the time scale is 0, any wait longer than 0 holds).
inline WaitSeconds seconds(float s) { return {s}; }
// Wait for the next fixed physics step: resume right after it.
inline NextFixedStep nextFixedStep() { return {}; }
// Wait until another routine has ended (finished or stopped).
inline RoutineEnd routineEnd(RoutineHandle target) { return {target}; }

}  // namespace platform

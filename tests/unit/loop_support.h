#pragma once
// Small helpers shared by the runtime tests: a hook recorder, a blueprint made from a function,
// and a way to run a number of frames.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun_test {

using Log = std::vector<std::string>;

inline constexpr float kFrame = 1.0f / 60.0f;

inline void runFrames(platform::FrameLoop& loop, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) loop.runFrame(dt);
}

// Writes "name:hook" for every lifecycle and per-frame hook into a shared log. Declare the log
// before the loop: destroying the loop runs the destruction hooks.
struct Recorder : platform::Component {
  Recorder(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  void note(std::string_view what) const { log_->push_back(name_ + ":" + std::string(what)); }

  void onCreate() override { note("create"); }
  void onActivate() override { note("activate"); }
  void onDeactivate() override { note("deactivate"); }
  void onSetUp() override { note("setup"); }
  void onStep() override { note("step"); }
  void onLateStep() override { note("late"); }
  void onDestroy() override { note("destroy"); }

  Log* log_;
  std::string name_;
};

// A recorder type of its own, so each can carry its own execution order.
template <int Order>
struct OrderedRecorder : Recorder {
  using Recorder::Recorder;
  static void registerOrder() {
    platform::componentTypeOf<OrderedRecorder>().executionOrder = Order;
  }
};

class FunctionBlueprint : public platform::Blueprint {
 public:
  using Build = std::function<platform::Object&(platform::Scene&, platform::Node*)>;
  explicit FunctionBlueprint(Build build) : build_(std::move(build)) {}
  platform::Object& build(platform::Scene& scene, platform::Node* parent) const override {
    return build_(scene, parent);
  }

 private:
  Build build_;
};

// Only the entries of `log` that start with `prefix`.
inline Log entriesOf(const Log& log, std::string_view prefix) {
  Log out;
  for (const std::string& line : log)
    if (std::string_view(line).substr(0, prefix.size()) == prefix) out.push_back(line);
  return out;
}

}  // namespace fizzrun_test

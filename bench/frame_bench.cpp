// Frame costs of the runtime: per-frame hooks, routines, the transform hierarchy, and all of
// them together. Every benchmark also counts heap allocations in steady-state frames: a frame
// should allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "allocation_count.h"
#include "bench_frame.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

constexpr int kObjects = 1000;
constexpr int kRoutinesEach = 1000;
constexpr int kWarmUpFrames = 10;

// (a) An every-frame and a late step, each doing a little real work.
struct Stepper : Component {
  void onStep() override { value = value * 0.5f + 1.0f; }
  void onLateStep() override { value -= 0.25f; }
  float value = 0.0f;
};

// (b) Routines that wait one frame, and routines that wait a long time.
struct Waiter : Component {
  Routine EveryFrame() {
    for (;;) {
      ++resumes;
      co_await nextFrame();
    }
  }
  Routine Long() {
    for (;;) co_await seconds(1.0e6f);
  }
  int resumes = 0;
};

// (c) Moves every node of a hierarchy in the step, reads every world position in the late step.
struct HierarchyDriver : Component {
  void onStep() override {
    const float t = static_cast<float>(platform::time().time);
    for (std::size_t i = 0; i < nodes.size(); ++i)
      nodes[i]->setLocalPosition(Vec3(t, static_cast<float>(i & 7), 1.0f));
  }
  void onLateStep() override {
    Vec3 sum(0.0f);
    for (Node* n : nodes) sum += n->position();
    benchmark::DoNotOptimize(sum);
  }
  std::vector<Node*> nodes;
};

void addSteppers(Scene& scene) {
  for (int i = 0; i < kObjects; ++i) scene.createObject("stepper").addComponent<Stepper>();
}

void addRoutines(Scene& scene) {
  // Ten owners, each with a hundred of each kind of routine.
  for (int owner = 0; owner < 10; ++owner) {
    Waiter& w = scene.createObject("waiter").addComponent<Waiter>();
    for (int i = 0; i < kRoutinesEach / 10; ++i) {
      w.startRoutine(w.EveryFrame());
      w.startRoutine(w.Long());
    }
  }
}

// 25 roots, each level three children per node: 25 + 75 + 225 + 675 = 1000 nodes.
void addHierarchy(Scene& scene) {
  HierarchyDriver& driver = scene.createObject("driver").addComponent<HierarchyDriver>();
  std::vector<Node*> level;
  for (int i = 0; i < 25; ++i) level.push_back(&scene.createObject("root").node());
  driver.nodes = level;
  for (int depth = 1; depth < 4; ++depth) {
    std::vector<Node*> next;
    for (Node* parent : level)
      for (int c = 0; c < 3; ++c) next.push_back(&scene.createObject("node", parent).node());
    driver.nodes.insert(driver.nodes.end(), next.begin(), next.end());
    level = std::move(next);
  }
}

// Runs frames under the benchmark's clock; reports time and allocations per frame and returns
// the nanoseconds per frame.
double runFrames(benchmark::State& state, FrameLoop& loop) {
  for (int i = 0; i < kWarmUpFrames; ++i) loop.runFrame(kFrame);
  const std::size_t allocationsBefore = allocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) loop.runFrame(kFrame);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const double frames = static_cast<double>(state.iterations());
  const double nsPerFrame =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) /
      frames;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationCount() - allocationsBefore) / frames;
  state.counters["us_per_frame"] = nsPerFrame / 1000.0;
  return nsPerFrame;
}

void BM_StepHooks(benchmark::State& state) {
  FrameLoop loop;
  addSteppers(loop.scene());
  state.counters["ns_per_hook"] = runFrames(state, loop) / (2.0 * kObjects);
}
BENCHMARK(BM_StepHooks);

void BM_Routines(benchmark::State& state) {
  FrameLoop loop;
  addRoutines(loop.scene());
  // Only the one-frame waits resume; the long ones are looked at and skipped.
  state.counters["ns_per_resume"] = runFrames(state, loop) / kRoutinesEach;
}
BENCHMARK(BM_Routines);

void BM_Hierarchy(benchmark::State& state) {
  FrameLoop loop;
  addHierarchy(loop.scene());
  state.counters["ns_per_node"] = runFrames(state, loop) / kObjects;
}
BENCHMARK(BM_Hierarchy);

void BM_WholeFrame(benchmark::State& state) {
  FrameLoop loop;
  addSteppers(loop.scene());
  addRoutines(loop.scene());
  addHierarchy(loop.scene());
  runFrames(state, loop);
}
BENCHMARK(BM_WholeFrame);

// Four looping fizz jets kept full: 4 x 400 particles emitted, aged and moved every frame.
void BM_Particles(benchmark::State& state) {
  FrameLoop loop;
  for (int i = 0; i < 4; ++i) {
    auto& p = loop.scene().createObject("fizz").addComponent<platform::ParticleSystem>();
    p.maxParticles = 400;
    p.emissionRate = 600.0f;
    p.startLifetime = 0.7f;
    p.gravityModifier = 0.6f;
  }
  state.counters["ns_per_particle"] = runFrames(state, loop) / 1600.0;
}
BENCHMARK(BM_Particles);

}  // namespace

BENCHMARK_MAIN();

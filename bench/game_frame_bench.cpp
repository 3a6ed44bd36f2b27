// A headless frame of the game scene (content/scenes/game.json) as the driver runs it, on the
// main menu and during the run (the player held at its start line, so every frame is alike).
// Headless frames are what tests and bots pay for: nothing is drawn. Each counts heap allocations
// per steady frame.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "bench_frame.h"
#include "flow/game_state_manager.h"
#include "game_scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/ui_system.h"
#include "run/player_behavior.h"

using namespace platform;

namespace {

// The scene as the headless driver runs it: trigger volumes in the fixed step, the interface laid
// out after every frame.
struct HeadlessGame {
  LoadedGame game{[] { physics().step(); }};
  FrameLoop& loop = *game.loop;

  HeadlessGame() {
    input().setScreenSize(1080, 1920);
    loop.addBeforeFrame([] { input().beginFrame(); });
    ui().install(loop);
    for (int i = 0; i < 10; ++i) loop.runFrame(kFrame);
  }
};

void runFrames(benchmark::State& state, HeadlessGame& game) {
  const std::size_t allocationsBefore = allocationCount();
  for (auto _ : state) game.loop.runFrame(kFrame);
  state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - allocationsBefore) /
                                       static_cast<double>(state.iterations());
}

void BM_HeadlessGameFrame_Menu(benchmark::State& state) {
  HeadlessGame game;
  runFrames(state, game);
}
BENCHMARK(BM_HeadlessGameFrame_Menu)->Unit(benchmark::kMicrosecond);

void BM_HeadlessGameFrame_Run(benchmark::State& state) {
  HeadlessGame game;
  fizzrun::PlayerBehavior::instance->speed = 0.0f;
  fizzrun::GameStateManager::instance->playGame();
  for (int i = 0; i < 10; ++i) game.loop.runFrame(kFrame);
  runFrames(state, game);
}
BENCHMARK(BM_HeadlessGameFrame_Run)->Unit(benchmark::kMicrosecond);

}  // namespace

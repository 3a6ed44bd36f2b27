// The crowd's frame: the game scene (content/scenes/game.json) headless at 1/60 s, the player
// running at 8 units a second through 100 gates with N followers seated in its slots, each
// jittering every 0.05 s, for 3600 frames. Reports the whole frame's CPU time (components,
// routines, triggers, transforms; no drawing) per frame, the trigger step's share of it, and the
// heap allocations per frame once the crowd is in place.
//
// The gates are Level 1's gate (content/templates/Gate.json), all counted as used so that the
// crowd keeps its size: the player still meets their panels' volumes, the followers meet only
// the jump trigger, which is moved out of the way so the run goes on.
//
// CrowdFrame_Pieces/N/P runs the same track with P pieces for every ten gates, each after a gate,
// in turn a hammer, a saw blade, a fall obstacle (each on a half the player, in the middle, never
// touches), a shape gate offering a cube on both sides and a cube wall: every hazard swings or
// spins, and at every fifth piece the crowd turns into a cube, slows the game at the wall and
// comes back. P = 5 is the mix of the game's levels (Level 6: 4 pieces among 8 gates, Level 8: 7
// among 10); P = 10 is twice as dense.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "allocation_count.h"
#include "bench_frame.h"
#include "data/data.h"
#include "game_scene.h"
#include "level/pickup_behavior.h"
#include "platform/content/assets.h"
#include "platform/content/template.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "run/player_behavior.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 3600;
constexpr int kCrowdGates = 100;
constexpr float kRunSpeed = 8.0f;
// 3600 frames at 8 units a second cover 480 units from the start line at z = -140.
constexpr float kFirstGateZ = -130.0f;
constexpr float kGateSpacing = 4.7f;
// The crowd deploys in the frame after the count changes; after half a second every jitter has
// begun and the pulse of its arrival is over.
constexpr int kSettleFrames = 30;
// More than the opening from the dispenser takes.
constexpr int kOpeningFrames = 600;
// The pieces between the gates, in turn; the shape gate's sides and the wall are cubes.
constexpr std::array<const char*, 5> kPieces{"Hammer", "SawBlade", "FallObstacle", "ShapeGate",
                                             "ShapeWall"};

struct CrowdRun {
  double triggerSeconds = 0.0;
  // The trigger step, timed on its own.
  LoadedGame game{[this] {
    const auto start = Clock::now();
    physics().step();
    triggerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }};
  fizzrun::Data data;

  CrowdRun(int followers, int piecesPerTenGates) {
    rng().seed(1);  // every repetition runs the same jitters
    Scene& scene = game.scene();
    scene.find("Bomb Jump Trigger")->node().setPosition(Vec3(0.0f, 1.0f, 1.0e5f));
    const Template& gateTemplate = *assets().find<Template>("Gate");
    for (int i = 0; i < kCrowdGates; ++i) {
      const Vec3 at(0.0f, 0.0f, kFirstGateZ + kGateSpacing * static_cast<float>(i));
      scene.instantiate(gateTemplate, at, kIdentity);
      // Spread evenly: a piece after gate i whenever the count of pieces so far falls behind.
      const int piecesSoFar = i * piecesPerTenGates / 10;
      if ((i + 1) * piecesPerTenGates / 10 > piecesSoFar) {
        const auto kind = static_cast<std::size_t>(piecesSoFar) % kPieces.size();
        const Template& piece = *assets().find<Template>(kPieces[kind]);
        Object& made =
            scene.instantiate(piece, at + Vec3(0.0f, 0.0f, kGateSpacing / 2.0f), kIdentity);
        // Whichever side the player takes, the cube wall lets the crowd keep its size.
        for (const Node* side : made.node().children())
          if (side->object().compareTag("Circle")) side->object().setTag("Cube");
      }
    }
    // These and the level's own gates.
    scene.forEachObject([](Object& o) {
      if (auto* gate = o.getComponent<fizzrun::PickupBehavior>())
        gate->hasPickupbeenPickedup = true;
    });
    // The opening tips the player out of the dispenser into the menu, where a run starts.
    for (int i = 0; i < kOpeningFrames && data.GameStateData().currentState !=
                                              fizzrun::GameDataTypes::GameState::MainMenu;
         ++i)
      game.loop->runFrame(kFrame);
    data.GameStateData().currentState = fizzrun::GameDataTypes::GameState::Gameplay;
    data.PlayerData().playerBalls = followers + 1;
    for (int i = 0; i < kSettleFrames; ++i) game.loop->runFrame(kFrame);
    data.PlayerData().speed = kRunSpeed;
    triggerSeconds = 0.0;
  }
};

void CrowdFrames(benchmark::State& state, int piecesPerTenGates) {
  const int followers = static_cast<int>(state.range(0));
  double triggerSeconds = 0.0;
  double allocations = 0.0;
  double frames = 0.0;
  int seated = 0;
  for (auto _ : state) {
    CrowdRun run(followers, piecesPerTenGates);
    const std::size_t allocationsBefore = allocationCount();
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) run.game.loop->runFrame(kFrame);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    allocations += static_cast<double>(allocationCount() - allocationsBefore);
    state.SetIterationTime(seconds / kFrames);
    triggerSeconds += run.triggerSeconds;
    frames += kFrames;
    seated = fizzrun::PlayerBehavior::instance->countCrowd().seated;
  }
  state.counters["trigger_us"] = triggerSeconds / frames * 1e6;
  state.counters["allocs_per_frame"] = allocations / frames;
  state.counters["seated"] = seated;
}
void BM_CrowdFrame(benchmark::State& state) { CrowdFrames(state, 0); }
void BM_CrowdFramePieces(benchmark::State& state) {
  CrowdFrames(state, static_cast<int>(state.range(1)));
}

// Each case is one run of kFrames, five times over, timed by hand, with the range of the five.
void RepeatedRuns(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(5)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
      });
}

BENCHMARK(BM_CrowdFrame)->Name("CrowdFrame")->Arg(0)->Arg(250)->Arg(750)->Apply(RepeatedRuns);
BENCHMARK(BM_CrowdFramePieces)
    ->Name("CrowdFrame_Pieces")
    ->Args({750, 5})
    ->Args({750, 10})
    ->Apply(RepeatedRuns);

}  // namespace

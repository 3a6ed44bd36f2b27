// The physics world's fixed step: a crowd of 1000 small spheres riding with the player down a
// 200-unit track of 100 gate boxes, half of them spinning. Only the step is timed; the player
// runs on and the boxes turn between steps. In a window, drawing the frame has brought every
// moved node's world pose up to date before the next frame's step ("PosesDrawn"); headless, the
// step is the first to read them and pays for working them out ("PosesMoved").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

constexpr int kBalls = 1000;
constexpr int kTrackGates = 100;
constexpr float kTrack = 200.0f;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpeed = 10.0f;       // units a second, up the track and back
constexpr float kCrowdRadius = 2.5f;  // the crowd is a disc around the player
constexpr float kBallRadius = 0.15f;
constexpr int kBallLayer = 9, kGateLayer = 10;

struct Track {
  Node* player = nullptr;
  std::vector<Node*> moved;  // every node whose world pose changes
  std::vector<Node*> spinning;
  float z = 0.0f, direction = 1.0f, angle = 0.0f;

  // The player runs on, turning back at either end, the crowd with it; spinners turn.
  void advance() {
    z += direction * kSpeed * kStep;
    if (z > kTrack || z < 0.0f) {
      direction = -direction;
      z = std::clamp(z, 0.0f, kTrack);
    }
    player->setPosition({0.0f, 0.5f, z});
    angle += 3.0f;
    for (Node* n : spinning) n->setLocalEulerAngles({0.0f, angle, 0.0f});
  }
  // What drawing the frame does to them.
  void drawPoses() const {
    Vec3 sum(0.0f);
    for (const Node* n : moved) sum += Vec3(n->localToWorld()[3]);
    benchmark::DoNotOptimize(sum);
  }
};

Track buildTrack(Scene& scene, bool ballsAreTriggers) {
  Track t;
  t.player = &scene.createObject("player").node();
  for (int i = 0; i < kBalls; ++i) {
    // Sunflower spacing: an even disc whatever the count. Each ball rides in its slot, a child
    // of the player.
    const float r = kCrowdRadius * std::sqrt((static_cast<float>(i) + 0.5f) / kBalls);
    const float a = 2.39996323f * static_cast<float>(i);
    Object& o = scene.createObject("ball", t.player);
    o.node().setLocalPosition({r * std::cos(a), 0.0f, r * std::sin(a)});
    o.setLayer(kBallLayer);
    auto& v = o.addComponent<SphereVolume>();
    v.radius = kBallRadius;
    v.isTrigger = ballsAreTriggers;
    t.moved.push_back(&o.node());
  }
  for (int i = 0; i < kTrackGates; ++i) {
    // Panels side by side, as gates offer two choices; every other one spins like a hammer.
    Object& o = scene.createObject("gate");
    o.setLayer(kGateLayer);
    o.node().setPosition(
        {i % 4 < 2 ? -1.5f : 1.5f, 1.0f, kTrack * static_cast<float>(i) / kTrackGates});
    auto& v = o.addComponent<BoxVolume>();
    v.size = {3.0f, 2.0f, 0.4f};
    v.isTrigger = true;
    if (i % 2 == 0) {
      t.spinning.push_back(&o.node());
      t.moved.push_back(&o.node());
    }
  }
  return t;
}

void runSteps(benchmark::State& state, Track& track, bool posesDrawn) {
  PhysicsWorld& world = physics();
  // Once up the track and back, so the buffers are as large as a run makes them.
  for (int i = 0; i < static_cast<int>(2 * kTrack / (kSpeed * kStep)); ++i) {
    track.advance();
    if (posesDrawn) track.drawPoses();
    world.step();
  }
  double pairs = 0, began = 0, tested = 0;
  for (auto _ : state) {
    track.advance();
    if (posesDrawn) track.drawPoses();
    const auto start = std::chrono::steady_clock::now();
    world.step();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    pairs += static_cast<double>(world.pairCount());
    began += world.lastStep().began;
    tested += world.lastStep().tested;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["pairs"] = pairs / steps;
  state.counters["began_per_step"] = began / steps;
  state.counters["tested_per_step"] = tested / steps;
}

// What the game does: every ball of the crowd and every gate is a trigger, and the project's
// matrix lets balls meet gates, but neither balls nor gates each other.
void crowdTriggers(benchmark::State& state, bool posesDrawn) {
  FrameLoop loop;
  LayerMatrix matrix = LayerMatrix::none();
  matrix.setMeets(kBallLayer, kGateLayer, true);
  physics().setLayerMatrix(matrix);
  Track track = buildTrack(loop.scene(), true);
  runSteps(state, track, posesDrawn);
  physics().setLayerMatrix(LayerMatrix());
}
void BM_PhysicsStep_CrowdTriggers_PosesDrawn(benchmark::State& state) {
  crowdTriggers(state, true);
}
void BM_PhysicsStep_CrowdTriggers_PosesMoved(benchmark::State& state) {
  crowdTriggers(state, false);
}
BENCHMARK(BM_PhysicsStep_CrowdTriggers_PosesDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_CrowdTriggers_PosesMoved)->UseManualTime()->Unit(benchmark::kMicrosecond);

// No matrix at all (every layer meets every layer) and solid balls: only the gates are
// triggers, so the sweep never tests two balls against each other.
void BM_PhysicsStep_SolidCrowd_PosesDrawn(benchmark::State& state) {
  FrameLoop loop;
  physics().setLayerMatrix(LayerMatrix());
  Track track = buildTrack(loop.scene(), false);
  runSteps(state, track, true);
}
BENCHMARK(BM_PhysicsStep_SolidCrowd_PosesDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

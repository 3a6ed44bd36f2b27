// Rendering the game scene (content/scenes/game.json) with 1 and with 1000 balls: draw calls and
// triangles per frame, the renderer's own CPU time (gathering the batches, and that plus handing
// them to GL), and whole frames under Mesa's software renderer at 540x960, offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/data.h"
#include "game_scene.h"
#include "platform/content/assets.h"
#include "platform/picture/draw_list.h"
#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One offscreen window and renderer for every benchmark here.
struct Rig {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string why;

  static Rig& get() {
    static Rig rig;
    return rig;
  }

 private:
  Rig() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    window = Window::open(options, why);
    if (window) renderer = Renderer::create(why);
  }
};

// The game scene, its player joined by balls - 1 more candy balls in a crowd around it.
struct GameScene {
  LoadedGame game;

  explicit GameScene(int balls) {
    const Material* candy = assets().find<Material>("candy");
    const Vec3 player = game.scene().find("Player")->node().position();
    for (int i = 1; i < balls; ++i) {
      Object& ball = game.scene().createObject("Ball");
      ball.node().setLocalPosition(player + Vec3(-2.0f + 0.44f * static_cast<float>(i % 10), -0.3f,
                                                 0.5f + 0.4f * static_cast<float>(i / 10)));
      ball.node().setLocalScale(Vec3(0.4f));
      auto& r = ball.addComponent<MeshRenderer>();
      r.mesh = PrimitiveShape::Sphere;
      r.materials = {AssetRef<Material>(candy)};
      r.castsBlobShadow = true;
    }
  }
};

// The game scene with the real crowd: balls - 1 followers seated in the player's slots.
struct CrowdScene {
  LoadedGame game;

  explicit CrowdScene(int balls) {
    game.loop->runFrame(1.0f / 60.0f);
    fizzrun::Data data;
    data.GameStateData().currentState = fizzrun::GameDataTypes::GameState::MainMenu;
    data.PlayerData().playerBalls = balls;
    for (int i = 0; i < 3; ++i) game.loop->runFrame(1.0f / 60.0f);
  }
};

bool ready(benchmark::State& state) {
  if (Rig::get().renderer) return true;
  state.SkipWithError(("no offscreen GL: " + Rig::get().why).c_str());
  return false;
}

void countFrame(benchmark::State& state) {
  const RenderStats& stats = Rig::get().renderer->stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
}

// A whole frame: gathering, GL submission and the software renderer drawing it.
template <class Drawn>
void drawWholeFrames(benchmark::State& state) {
  if (!ready(state)) return;
  Drawn scene(static_cast<int>(state.range(0)));
  Renderer& renderer = *Rig::get().renderer;
  const UiDrawList noInterface;
  for (auto _ : state) {
    renderer.drawFrame({kWidth, kHeight}, noInterface);
    renderer.waitUntilDrawn();
  }
  countFrame(state);
}

void BM_GameFrame(benchmark::State& state) { drawWholeFrames<GameScene>(state); }
BENCHMARK(BM_GameFrame)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// The real crowd: its balls are one batch, so the draw calls stay as they are.
void BM_CrowdDrawn(benchmark::State& state) { drawWholeFrames<CrowdScene>(state); }
BENCHMARK(BM_CrowdDrawn)->Arg(1)->Arg(250)->Arg(750)->Unit(benchmark::kMillisecond);

// The renderer's CPU side: gathering and GL submission, without waiting for the drawing.
void BM_RendererCpu(benchmark::State& state) {
  if (!ready(state)) return;
  GameScene scene(static_cast<int>(state.range(0)));
  Renderer& renderer = *Rig::get().renderer;
  const UiDrawList noInterface;
  for (auto _ : state) {
    renderer.drawFrame({kWidth, kHeight}, noInterface);
    state.PauseTiming();
    renderer.waitUntilDrawn();
    state.ResumeTiming();
  }
  countFrame(state);
}
BENCHMARK(BM_RendererCpu)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Gathering alone: batches, culling, blob shadows and lights; no GL.
void BM_GatherBatches(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  DrawQueue queue;
  const Camera* camera = Camera::main();
  for (auto _ : state) {
    queue.build(*camera, {kWidth, kHeight});
    benchmark::DoNotOptimize(queue.instances().data());
  }
  state.counters["batches"] = static_cast<double>(queue.opaque().size() + queue.blended().size());
  state.counters["shadows"] = static_cast<double>(queue.shadows().size());
}
BENCHMARK(BM_GatherBatches)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Loading the game scene, as every new level does: the scene built from content (the player
// building Level09 on it, a level with a hole to cut), and the same run on to the frame in which
// the loading cover goes, its cutter having cut the road. Content files are read once, outside
// the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_frame.h"
#include "data/blocks.h"
#include "data/save_persistence.h"
#include "game/game_components.h"
#include "platform/content/content_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"

using namespace platform;

namespace {

constexpr int kMostFrames = 120;  // a cut that never ends fails the run, not the machine
constexpr int kLevelWithAHole = 8;  // Level09: its fall obstacle's cutter cuts one road piece

struct Game {
  std::unique_ptr<ContentLoader> content;
  std::unique_ptr<FrameLoop> loop;

  Game() {
    registerPlatformComponents();
    fizzrun::registerGameComponents();
    installKeyValueStore(makeMemoryStore());
    fizzrun::LevelData level;
    level.currentLevel = level.continousLevel = kLevelWithAHole;
    fizzrun::SavePersistence::SaveDataObject(level);
    content = std::make_unique<ContentLoader>(FIZZRUN_CONTENT_DIR);
    loop = std::make_unique<FrameLoop>();
    physics().install(*loop);
    content->attach(loop->scene());
    loop->scene().load();
  }
  ~Game() { loop.reset(); }  // before the content its scene was built from

  // Frames until the loading cover is gone; how many it took.
  int runUntilUncovered() {
    Object* cover = loop->scene().findWithTag("HARD LOAD");
    int frames = 0;
    while (cover && cover->activeSelf() && frames < kMostFrames) {
      loop->runFrame(kFrame);
      ++frames;
    }
    return frames;
  }
};

void SceneLoad_Build(benchmark::State& state) {
  Game game;
  for (auto _ : state) game.loop->scene().reloadNow();
}

void SceneLoad_ToCoverHidden(benchmark::State& state) {
  Game game;
  int frames = 0;
  for (auto _ : state) {
    game.loop->scene().reloadNow();
    frames = game.runUntilUncovered();
  }
  if (frames >= kMostFrames) state.SkipWithError("the loading cover never went");
  state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(SceneLoad_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneLoad_ToCoverHidden)->Unit(benchmark::kMillisecond);

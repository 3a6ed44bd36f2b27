#pragma once
// The game's own content folder loaded into a frame loop, as the app does, with a memory store
// for the saved blocks.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/block_fields.h"
#include "data/data.h"
#include "data/save_persistence.h"
#include "game/game_components.h"
#include "loop_support.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"

namespace fizzrun_test {

class GameScene {
 public:
  // `content` is a content folder; the game's own when empty.
  explicit GameScene(unsigned seed = 11, const std::string& content = "") {
    platform::log::setEcho(false);
    platform::installKeyValueStore(platform::makeMemoryStore());
    platform::registerPlatformComponents();
    fizzrun::registerGameComponents();
    platform::seedRandom(seed);
    freshBlocks();
    content_ = std::make_unique<platform::ContentLoader>(
        content.empty() ? std::string(FIZZRUN_TEST_FIXTURES) + "/../../content" : content);
    startLoop();
  }
  ~GameScene() {
    loop_.reset();
    content_.reset();
    platform::physics().setLayerMatrix(platform::LayerMatrix());
    freshBlocks();
    platform::log::setEcho(true);
  }

  // A fresh loop, as a new start of the app.
  void startLoop() {
    loop_.reset();
    loop_ = std::make_unique<platform::FrameLoop>();
    platform::physics().install(*loop_);
    content_->attach(loop_->scene());
    loaded_ = false;
  }

  // A scene load for this layout index, set up and through its first frame. The stored blocks
  // are loaded at every load, so the index is stored first.
  void load(int currentLevel = 0) {
    data.LevelData().currentLevel = currentLevel;
    fizzrun::SavePersistence::SaveDataObject(data.LevelData());
    reload();
  }
  // The reload happens at the end of a frame; the next one sets the new scene up.
  void reload() {
    if (loaded_) {
      loop_->scene().requestReload();
      frames(1);
    } else {
      loop_->scene().load();
      loaded_ = true;
    }
    frames(1);
  }

  void frames(int n) { runFrames(*loop_, n); }
  // Frames until the game state is `s`; false when that takes more than `limit` frames.
  bool until(fizzrun::GameDataTypes::GameState s, int limit = 600) {
    for (int i = 0; i < limit && data.GameStateData().currentState != s; ++i) frames(1);
    return data.GameStateData().currentState == s;
  }
  platform::Object& find(const std::string& path) const {
    platform::Object* o = loop_->scene().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool exists(const std::string& path) const { return loop_->scene().find(path) != nullptr; }
  platform::FrameLoop& loop() { return *loop_; }

  fizzrun::Data data;

 private:
  // The blocks live for the whole process: a game starts from their defaults, as the app does,
  // whatever an earlier test in the process left in them.
  void freshBlocks() {
    fizzrun::visitBlocks(
        [](std::string_view, auto& block) { block = std::decay_t<decltype(block)>{}; }, data);
  }

  std::unique_ptr<platform::ContentLoader> content_;
  std::unique_ptr<platform::FrameLoop> loop_;
  bool loaded_ = false;
};

}  // namespace fizzrun_test

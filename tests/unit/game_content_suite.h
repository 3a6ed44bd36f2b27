#pragma once
// A suite of tests on the game's own content: every component registered and the content loaded
// once for the suite, the layer matrix the content set put back after it. Each test has its own
// frame loop, with the physics installed in it, and the game's data, holding one ball.
#include <gtest/gtest.h>

#include <memory>

#include "content_support.h"
#include "data/data.h"
#include "game/game_components.h"
#include "platform/content/content_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/scene/frame_loop.h"

namespace fizzrun_test {

class GameContentSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::registerPlatformComponents();
    fizzrun::registerGameComponents();
    content = std::make_unique<platform::ContentLoader>(kGameContent.string());
  }
  static void TearDownTestSuite() {
    content.reset();
    platform::physics().setLayerMatrix(platform::LayerMatrix());  // the content's matrix
  }

  void SetUp() override {
    platform::physics().install(loop);
    data.PlayerData().playerBalls = 1;
  }

  static inline std::unique_ptr<platform::ContentLoader> content;
  fizzrun::Data data;
  platform::FrameLoop loop;
};

}  // namespace fizzrun_test

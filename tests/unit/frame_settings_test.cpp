// The frame-rate policy: uncapped without vertical sync while the loading cover shows, then the
// display's refresh rate, as the window's pace reads it.
#include <gtest/gtest.h>

#include "flow/settings_manager.h"
#include "fixture_levels.h"
#include "game_scene_support.h"
#include "loop_support.h"
#include "platform/display/display.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/window/frame_pacer.h"

namespace {

using fizzrun::SettingsManager;
using fizzrun_test::runFrames;

struct FrameSettingsTest : ::testing::Test {
  void SetUp() override { platform::setDisplay(display(60.0f)); }
  void TearDown() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }
  static platform::DisplayInfo display(float hz) {
    platform::DisplayInfo info = platform::plainDisplay(1080, 1920);
    info.refreshRate = hz;
    return info;
  }
  // The seconds a frame lasts in a window, from the settings as they stand.
  static double paceSeconds() {
    const platform::Time& t = platform::time();
    return platform::framePace(t.targetFrameRate, t.vSyncCount, platform::refreshRate()).seconds;
  }
};

TEST_F(FrameSettingsTest, TheGameRunsUncappedBehindTheCoverAndAtTheDisplaysRateAfter) {
  platform::setDisplay(display(120.0f));
  // The fixture's first level has a hole, so its cut takes a while behind the cover.
  const fizzrun_test::FixtureLevelsContent content;
  fizzrun_test::GameScene game(11, content.path());
  game.load();
  // The cuts run behind the cover: 300 a second and no vertical sync, which would otherwise win
  // over the target and hold the game at the display's rate.
  ASSERT_TRUE(game.find("Screen Canvas/Loading Cover").activeInHierarchy());
  EXPECT_EQ(platform::time().targetFrameRate, SettingsManager::kUncappedFrameRate);
  EXPECT_EQ(platform::time().vSyncCount, 0);
  EXPECT_DOUBLE_EQ(paceSeconds(), 1.0 / 300.0);
  ASSERT_TRUE(game.until(fizzrun::GameDataTypes::GameState::MainMenu));
  EXPECT_FALSE(game.find("Screen Canvas/Loading Cover").activeInHierarchy());
  EXPECT_EQ(platform::time().targetFrameRate, 120);
  EXPECT_EQ(platform::time().vSyncCount, 0);
  EXPECT_DOUBLE_EQ(paceSeconds(), 1.0 / 120.0);
  // A reload uncaps again until its own cover goes.
  game.reload();
  EXPECT_EQ(platform::time().targetFrameRate, SettingsManager::kUncappedFrameRate);
  for (int i = 0; i < 600 && game.find("Screen Canvas/Loading Cover").activeInHierarchy(); ++i)
    game.frames(1);
  game.frames(1);
  EXPECT_EQ(platform::time().targetFrameRate, 120);
}

TEST_F(FrameSettingsTest, TheCapReturnsWhenTheCoverIsHiddenOrDestroyedAndNeverWithoutOne) {
  enum class Cover { Hidden, Destroyed, None };
  for (const Cover how : {Cover::Hidden, Cover::Destroyed, Cover::None}) {
    SCOPED_TRACE(static_cast<int>(how));
    platform::FrameLoop loop;
    platform::Object* cover = nullptr;
    if (how != Cover::None) {
      cover = &loop.scene().createObject("Loading Cover");
      cover->setTag("HARD LOAD");
    }
    loop.scene().createObject("SettingsManager").addComponent<SettingsManager>();
    runFrames(loop, 3);
    EXPECT_EQ(platform::time().targetFrameRate, SettingsManager::kUncappedFrameRate);
    EXPECT_EQ(platform::time().vSyncCount, 0);
    if (how == Cover::Hidden) cover->setActive(false);
    if (how == Cover::Destroyed) loop.scene().destroy(*cover);
    runFrames(loop, 2);
    // Without a cover there is nothing to wait for and nothing to bring the cap back.
    EXPECT_EQ(platform::time().targetFrameRate,
              how == Cover::None ? SettingsManager::kUncappedFrameRate : 60);
  }
}

}  // namespace

// The sound cue player: every raised flag plays its clip once on the effect source, in the fixed
// order of the flags, and is lowered; the music loops on its own source.
#include "run/effect_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_support.h"
#include "data/data.h"
#include "loop_support.h"
#include "platform/audio/sound_log.h"
#include "platform/content/assets.h"

namespace fizzrun_test {
namespace {

using fizzrun::EffectData;
using fizzrun::EffectManager;

// Each flag of EffectData, the cue player's clip setting it plays, in the order it tests them.
struct Row {
  bool EffectData::*flag;
  EffectManager::Clip EffectManager::*clip;
  const char* clipName;
};
const Row kRows[] = {
    {&EffectData::acDiamondSoda, &EffectManager::acDiamondSoda, "t_soda"},
    {&EffectData::acClear, &EffectManager::acClear, "t_clear"},
    {&EffectData::acDiamond, &EffectManager::acDiamond, "t_diamond"},
    {&EffectData::acMultipler, &EffectManager::acMultipler, "t_multiplier"},
    {&EffectData::acCountPositive, &EffectManager::acCount, "t_count"},
    {&EffectData::acCountNegative, &EffectManager::acCountNegative, "t_count_negative"},
    {&EffectData::acUpgrade, &EffectManager::acUpgrade, "t_upgrade"},
    {&EffectData::acSkinPurchase, &EffectManager::acSkinPurchase, "t_skin"},
    {&EffectData::acClick, &EffectManager::acClick, "t_click"},
    {&EffectData::acBigSodaExplode, &EffectManager::acBigSodaExplode, "t_explode"},
};

class EffectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.EffectData() = EffectData{};
    platform::Object& root = loop.scene().createObject("EffectManager");
    sfx = &loop.scene().createObject("SFX", &root.node()).addComponent<platform::AudioSource>();
    bgm = &loop.scene().createObject("BGM", &root.node()).addComponent<platform::AudioSource>();
    cues = &root.addComponent<EffectManager>();
    cues->SFX = sfx;
    cues->BGM = bgm;
    double hz = 300.0;
    for (const Row& row : kRows) {
      cues->*row.clip = EffectManager::Clip(&platform::assets().add(
          row.clipName, std::make_unique<platform::AudioClip>(tone(hz += 40.0, 0.2))));
    }
    cues->bgmMain = EffectManager::Clip(&platform::assets().add(
        "t_music", std::make_unique<platform::AudioClip>(tone(220.0, 1.0))));
    runFrames(loop, 1);
    platform::takeRecentSoundRequests();
  }
  void TearDown() override { data.EffectData() = EffectData{}; }

  // The clips played since the last look, as "source:clip:call".
  static std::vector<std::string> played() {
    std::vector<std::string> out;
    for (const platform::SoundRequest& r : platform::takeRecentSoundRequests())
      out.push_back(r.source + ":" + r.clip + (r.once ? ":once" : ":play"));
    return out;
  }

  fizzrun::Data data;
  platform::FrameLoop loop;
  platform::AudioSource* sfx = nullptr;
  platform::AudioSource* bgm = nullptr;
  EffectManager* cues = nullptr;
};

TEST_F(EffectManagerTest, EveryFlagPlaysItsClipOnceOnTheEffectSourceAndIsLowered) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.clipName);
    data.EffectData().*row.flag = true;
    data.EffectData().*row.flag = true;  // raised twice before the step: one play
    runFrames(loop, 1);
    EXPECT_EQ(played(),
              std::vector<std::string>{"EffectManager/SFX:" + std::string(row.clipName) + ":once"});
    EXPECT_FALSE(data.EffectData().*row.flag);
    EXPECT_EQ(cues->asSource.get(), sfx);
    runFrames(loop, 1);
    EXPECT_TRUE(played().empty()) << "a lowered flag plays nothing";
  }
}

TEST_F(EffectManagerTest, FlagsRaisedInOneFrameAllPlayThereInTheOrderOfTheTable) {
  std::vector<std::string> want;
  // Raised back to front, played front to back.
  for (auto row = std::rbegin(kRows); row != std::rend(kRows); ++row)
    data.EffectData().*row->flag = true;
  for (const Row& row : kRows)
    want.push_back("EffectManager/SFX:" + std::string(row.clipName) + ":once");
  runFrames(loop, 1);
  EXPECT_EQ(played(), want);
  EXPECT_EQ(sfx->clip.get(), cues->acBigSodaExplode.get()) << "the source keeps the last clip";
}

TEST_F(EffectManagerTest, CuesOverlapAndPlayWhateverTheSoundSwitchSays) {
  data.SettingsData().isSound = false;
  data.EffectData().acCountPositive = true;
  data.EffectData().acCountNegative = true;
  runFrames(loop, 1);
  const auto requests = platform::takeRecentSoundRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].once && requests[1].once) << "plays once overlap; none cuts another";
  EXPECT_FALSE(requests[0].muted || requests[1].muted);
}

TEST_F(EffectManagerTest, TheMusicLoopsOnItsOwnSourceUnmuted) {
  bgm->setMute(true);
  cues->playLoopBGM(cues->bgmMain);
  EXPECT_EQ(played(), std::vector<std::string>{"EffectManager/BGM:t_music:play"});
  EXPECT_TRUE(bgm->loop);
  EXPECT_FALSE(bgm->mute);
  EXPECT_EQ(bgm->clip.get(), cues->bgmMain.get());
  EXPECT_EQ(cues->asSource.get(), bgm);
}

}  // namespace
}  // namespace fizzrun_test

// The game scene's sound cues as a run through Level 1's gates sounds them
// (tests/scenarios/gates_run.fzs), and the clips the cue player names.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio_support.h"
#include "temp_folder.h"
#include "platform/content/json_number.h"

namespace fizzrun_test {
namespace {

const fs::path kRoot = fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path();

std::vector<platform::Json> dumpsOfGatesRun() {
  const TempFolder save("gates", "run");
  const CommandRun run = runCommand(
      quoted(FIZZRUN_GAME_BINARY) + " --headless --frame-time 0.0625 --script " +
      quoted(kRoot / "tests/scenarios/gates_run.fzs") + " --content " +
      quoted(kRoot / "content") + " --save-dir " + quoted(save.path()) + " 2>" +
      quoted(save.file("stderr")));
  EXPECT_EQ(run.status, 0) << readText(save.file("stderr"));
  std::vector<platform::Json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(platform::Json::parse(line));
  return dumps;
}

TEST(GatesRun, EachGateTakenSoundsItsCueOnceAndTheGapSoundsNothing) {
  const std::vector<platform::Json> dumps = dumpsOfGatesRun();
  ASSERT_EQ(dumps.size(), 7u);
  // Before the run only the music; then one dump after each gate.
  const std::vector<std::vector<std::string>> want = {
      {"music_loop"}, {"count_up"}, {"count_up"}, {}, {"count_up"}, {"count_down"}, {"count_up"}};
  const int balls[] = {1, 2, 6, 6, 26, 21, 71};
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE("dump " + std::to_string(i));
    std::vector<std::string> clips;
    for (const platform::Json& s : dumps[i]["sounds"]) {
      clips.push_back(s["clip"].get<std::string>());
      if (i == 0) continue;
      EXPECT_EQ(s["source"], "Sounds/Effects");
      EXPECT_EQ(s["call"], "playOnce");
    }
    EXPECT_EQ(clips, want[i]);
    EXPECT_EQ(dumps[i]["blocks"]["PlayerData"]["playerBalls"], balls[i]);
    // Every panel taken is felt once, the gap not at all.
    EXPECT_EQ(dumps[i]["haptics"].size(), i == 0 ? 0u : want[i].size());
    for (const platform::Json& flag : dumps[i]["blocks"]["EffectData"])
      EXPECT_EQ(flag, false) << "the cue player lowers every flag in the frame it plays";
  }
}

TEST(GatesRun, TheCuePlayerNamesAClipForEveryFlagAndTheMusic) {
  const platform::Json scene =
      platform::Json::parse(readText(kRoot / "content/scenes/game.json"));
  const platform::Json* cues = nullptr;
  for (const platform::Json& o : scene["objects"])
    if (o.contains("components"))
      for (const platform::Json& c : o["components"])
        if (c["type"] == "EffectManager") cues = &c;
  ASSERT_NE(cues, nullptr);
  const char* const settings[] = {"acClear",         "acDiamondSoda",  "acDiamond",
                                  "acMultipler",     "acCount",        "acCountNegative",
                                  "acUpgrade",       "acSkinPurchase", "acClick",
                                  "acBigSodaExplode", "bgmMain"};
  std::set<std::string> clips;
  for (const char* setting : settings) {
    SCOPED_TRACE(setting);
    ASSERT_TRUE(cues->contains(setting));
    const std::string clip = (*cues)[setting].get<std::string>();
    EXPECT_TRUE(fs::exists(kRoot / "content/clips" / (clip + ".wav")));
    clips.insert(clip);
  }
  EXPECT_EQ(clips.size(), std::size(settings)) << "every cue sounds like itself";
}

}  // namespace
}  // namespace fizzrun_test

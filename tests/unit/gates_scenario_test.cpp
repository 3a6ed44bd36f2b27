// The game scene's sound cues: as a run through the fixture's Level 1 gates sounds them
// (tests/scenarios/gates_run.fzs), as every flag at once sounds them
// (tests/scenarios/sound_cues.fzs), and the clips the cue player names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio_support.h"
#include "fixture_levels.h"
#include "game_process.h"
#include "platform/content/json_number.h"
#include "temp_folder.h"

namespace fizzrun_test {
namespace {

const fs::path kRoot = repositoryRoot();

// The dump lines of a scenario run on `content` (the game's when empty).
std::vector<platform::Json> dumpsOf(const std::string& script,
                                    std::vector<std::string> options = {},
                                    const std::string& content = "") {
  const TempFolder save("sound-cues", script);
  options.insert(
      options.end(),
      {"--headless", "--script", (kRoot / "tests/scenarios" / (script + ".fzs")).string(),
       "--content", content.empty() ? (kRoot / "content").string() : content, "--save-dir",
       save.path()});
  const ChildRun run = runGame(options);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<platform::Json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(platform::Json::parse(line));
  return dumps;
}

std::vector<std::string> clipsOf(const platform::Json& dump) {
  std::vector<std::string> clips;
  for (const platform::Json& s : dump["sounds"]) clips.push_back(s["clip"].get<std::string>());
  return clips;
}

TEST(GatesRun, EachGateTakenSoundsItsCueOnceAndTheGapSoundsNothing) {
  const FixtureLevelsContent content;
  const std::vector<platform::Json> dumps =
      dumpsOf("gates_run", {"--frame-time", "0.0625"}, content.path());
  ASSERT_EQ(dumps.size(), 7u);
  // Before the run only the music; then one dump after each gate. The lane into Gate 4 passes
  // a bottle pickup, which sprays.
  const std::vector<std::vector<std::string>> want = {
      {"music_loop"}, {"count_up"}, {"count_up"}, {}, {"soda_spray", "count_up"},
      {"count_down"}, {"count_up"}};
  const int balls[] = {1, 2, 6, 6, 26, 21, 71};
  float diamondsBefore = 0.0f;
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE("dump " + std::to_string(i));
    for (const platform::Json& s : dumps[i]["sounds"]) {
      if (i == 0) continue;
      EXPECT_EQ(s["source"], "Sounds/Effects");
      EXPECT_EQ(s["call"], "playOnce");
    }
    // The lanes the run takes have diamonds in them: each one taken is felt and sounds (two in
    // one frame sound once).
    const float diamonds = dumps[i]["blocks"]["CoinData"]["current_diamonds"].get<float>();
    const std::size_t taken = static_cast<std::size_t>(diamonds - diamondsBefore);
    diamondsBefore = diamonds;
    std::vector<std::string> cues = clipsOf(dumps[i]);
    const std::size_t diamondCues =
        static_cast<std::size_t>(std::count(cues.begin(), cues.end(), "diamond"));
    std::erase(cues, "diamond");
    EXPECT_EQ(cues, want[i]);
    EXPECT_LE(diamondCues, taken);
    EXPECT_EQ(diamondCues > 0, taken > 0);
    EXPECT_EQ(dumps[i]["blocks"]["PlayerData"]["playerBalls"], balls[i]);
    // Every panel and diamond taken is felt once, the gap and the spray not at all; the first
    // run of frames also feels the stored candy and bottle skins shown a moment after the load.
    const std::size_t skinsShown = i == 1 ? 2u : 0u;
    const std::size_t panels = want[i].size() - static_cast<std::size_t>(std::count(
                                                    want[i].begin(), want[i].end(), "soda_spray"));
    EXPECT_EQ(dumps[i]["haptics"].size(), i == 0 ? 0u : panels + skinsShown + taken);
    for (const platform::Json& flag : dumps[i]["blocks"]["EffectData"])
      EXPECT_EQ(flag, false) << "the cue player lowers every flag in the frame it plays";
  }
  EXPECT_GT(diamondsBefore, 0.0f);
}

TEST(SoundCues, EveryFlagPlaysItsClipOnceInTheOrderOfTheFlagsAndAfterAReload) {
  const std::vector<platform::Json> dumps = dumpsOf("sound_cues");
  ASSERT_EQ(dumps.size(), 3u);
  const std::vector<std::string> all = {"soda_spray", "fanfare",    "diamond", "multiplier",
                                        "count_up",   "count_down", "upgrade", "skin_unlock",
                                        "click",      "explosion"};
  EXPECT_EQ(clipsOf(dumps[1]), all);
  for (const platform::Json& s : dumps[1]["sounds"]) {
    EXPECT_EQ(s["frame"], dumps[1]["sounds"][0]["frame"]) << "all in the one frame";
    EXPECT_EQ(s["source"], "Sounds/Effects");
  }
  // The reloaded scene starts its music, and its cue player plays the flag left raised.
  EXPECT_EQ(clipsOf(dumps[2]), (std::vector<std::string>{"music_loop", "click"}));
}

TEST(SoundCues, TheCuePlayerNamesAClipForEveryFlagAndTheMusic) {
  const platform::Json scene = platform::Json::parse(readText(kRoot / "content/scenes/game.json"));
  const platform::Json* cues = nullptr;
  for (const platform::Json& o : scene["objects"])
    if (o.contains("components"))
      for (const platform::Json& c : o["components"])
        if (c["type"] == "EffectManager") cues = &c;
  ASSERT_NE(cues, nullptr);
  const char* const settings[] = {"acClear", "acDiamondSoda",    "acDiamond", "acMultipler",
                                  "acCount", "acCountNegative",  "acUpgrade", "acSkinPurchase",
                                  "acClick", "acBigSodaExplode", "bgmMain"};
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

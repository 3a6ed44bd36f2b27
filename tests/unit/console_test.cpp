// What a person running the game headless sees: the demo summed up one line per dump under a
// header, with the same moments the JSON dumps show, a last line that says how the run ended, and
// a standard error that stays quiet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content_support.h"
#include "game_process.h"
#include "platform/content/json_number.h"

namespace {

namespace fs = std::filesystem;
using fizzrun_test::TempFolder;

struct ConsoleRun {
  int status = -1;
  std::vector<std::string> out;  // standard output, by line
  std::string err;
};

std::string logText(const TempFolder& save) {
  std::ifstream in(save.file("fizzrun.log"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game on the repository's content, headless, in a save folder of its own, started from the
// checkout as a person at the console would.
ConsoleRun play(const TempFolder& save, std::vector<std::string> args) {
  args.insert(args.begin(), {"--headless", "--save-dir", save.path()});
  fizzrun_test::ChildOptions fromTheCheckout;
  fromTheCheckout.workingFolder = fizzrun_test::repositoryRoot().string();
  const fizzrun_test::ChildRun child = fizzrun_test::runGame(args, fromTheCheckout);
  ConsoleRun run{child.status, {}, child.err};
  std::istringstream lines(child.out);
  for (std::string line; std::getline(lines, line);) run.out.push_back(line);
  return run;
}

TEST(HeadlessConsole, TheDemoSummaryHasALineForEachDumpThatSaysWhatItSays) {
  const TempFolder jsonSave("console", "json"), summarySave("console", "summary");
  const ConsoleRun json = play(jsonSave, {"--script", "content/demo.fzs"});
  const ConsoleRun summary = play(summarySave, {"--script", "content/demo.fzs", "--summary"});
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(summary.status, 0) << summary.err;
  // A header, a line for each of the demo's four dumps, and how the run ended.
  ASSERT_EQ(json.out.size(), 4u) << "the demo dumps four moments";
  ASSERT_EQ(summary.out.size(), json.out.size() + 2);
  EXPECT_TRUE(
      std::regex_match(summary.out.front(), std::regex(R"( +time  frame +state +level, balls)")))
      << summary.out.front();
  // The six gates' left panels make 92 of the level's 160, and the fizz of that share, 91/159,
  // reaches the third zone.
  EXPECT_EQ(summary.out.back(), "the run: won level 1 with 92 balls at x3");

  const std::regex shape(R"( *(\d+\.\d\d) s  frame (\d+) +(\w+) +level (\d+), (\d+) balls?)");
  for (std::size_t i = 0; i < json.out.size(); ++i) {
    SCOPED_TRACE(summary.out[i + 1]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(summary.out[i + 1], m, shape));
    const platform::Json dump = platform::Json::parse(json.out[i]);
    EXPECT_NEAR(std::stod(m[1]), dump["time"].get<double>(), 0.005);
    EXPECT_EQ(std::stoll(m[2]), dump["frame"].get<long long>());
    EXPECT_EQ(m[3], dump["state"].get<std::string>());
    EXPECT_EQ(std::stoll(m[4]), dump["blocks"]["LevelData"]["continousLevel"].get<long long>() + 1)
        << "the level as the level strip numbers it";
    EXPECT_EQ(std::stoll(m[5]), dump["blocks"]["PlayerData"]["playerBalls"].get<long long>());
  }
}

TEST(HeadlessConsole, TheSummarysLastLineSaysHowTheRunEnded) {
  // [what, the script, the last line]
  const struct {
    const char* what;
    const char* script;
    const char* ending;
  } cases[] = {
      {"menu", "until MainMenu\n", "the run: level 1 not started (MainMenu)"},
      {"running", "until MainMenu\nclick Start\nframes 30\n",
       "the run: level 1 still on the way (Gameplay, 1 ball)"},
      // A fall, as a hole in the road or a falling obstacle makes one.
      {"fell", "until MainMenu\nclick Start\nframes 60\ncall Player PlayerBehavior.Fell 2,3,-120\n",
       "the run: lost level 1"},
      // Cleared, before the fizz has stopped: the first multiplier zone is not reached yet.
      {"rising", "until MainMenu\nclick Start\nuntil LevelClear max 2000\n",
       "the run: won level 1 with 92 balls, the fizz still rising"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder save("console", c.what);
    save.write("run.fzs", c.script);
    const ConsoleRun run = play(save, {"--summary", "--script", save.file("run.fzs")});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 2u) << "the header and the ending";
    EXPECT_EQ(run.out.back(), c.ending);
  }
}

// Run from another folder, the game finds its content beside the executable or in the checkout it
// was built in; finding none, it names every folder it looked in.
TEST(HeadlessConsole, TheContentIsFoundFromAnyFolderOrTheFoldersTriedAreNamed) {
  const TempFolder away("console", "away");
  const fs::path fixture = fs::path(FIZZRUN_TEST_FIXTURES) / "content" / "render";
  fs::create_directories(away.file("beside"));
  fs::copy_file(FIZZRUN_GAME_BINARY, away.file("beside/fizzrun"));
  fs::copy(fixture, away.file("beside/content"), fs::copy_options::recursive);
  fs::create_directories(away.file("bare/build/release"));
  fs::copy_file(FIZZRUN_GAME_BINARY, away.file("bare/build/release/fizzrun"));
  away.write("middle.fzs", "expect Middle.active true\n");
  // [what, the executable, its arguments, the exit status, what standard error says]
  const struct {
    const char* what;
    std::string game;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"the checkout's", FIZZRUN_GAME_BINARY, {"--frames", "1"}, 0, ""},
      // Only the fixture's scene has an object named Middle.
      {"beside the executable", away.file("beside/fizzrun"), {"--script", "middle.fzs"}, 0, ""},
      {"none",
       away.file("bare/build/release/fizzrun"),
       {"--frames", "1"},
       2,
       "error: no content found: tried " + away.file("content") + ", " +
           away.file("bare/build/release/content") + ", " + away.file("bare/build/content") + ", " +
           away.file("bare/content") + "; give one with --content DIR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"--headless", "--save-dir", "save"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    fizzrun_test::ChildOptions fromAway;
    fromAway.workingFolder = away.path();
    fromAway.output = fizzrun_test::ChildOutput::Dropped;
    const fizzrun_test::ChildRun run = fizzrun_test::runChild(c.game, args, fromAway);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(HeadlessConsole, DebugLinesGoToTheLogAndToStandardErrorOnlyWhenVerbose) {
  struct Case {
    std::vector<std::string> args;
    bool onStandardError;
  };
  for (const Case& c : {Case{{"--frames", "2", "--summary"}, false},
                        Case{{"--frames", "2", "--summary", "--verbose"}, true}}) {
    SCOPED_TRACE(c.onStandardError ? "verbose" : "quiet");
    const TempFolder save("console", c.onStandardError ? "verbose" : "quiet");
    const ConsoleRun run = play(save, c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"Spawn Level currentLevel: 0", "SDKManager runOnce: True"}) {
      EXPECT_NE(logText(save).find(line), std::string::npos) << line;
      EXPECT_EQ(run.err.find(line) != std::string::npos, c.onStandardError) << run.err;
    }
    // Without a script the run ends with one dump, under the header and over the ending.
    ASSERT_EQ(run.out.size(), 3u);
    EXPECT_NE(run.out[1].find("frame 2"), std::string::npos) << run.out[1];
  }
}

}  // namespace

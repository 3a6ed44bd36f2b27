// Bad input from outside never crashes the game: broken content stops it with one line naming the
// file, a stored text it cannot read is one error line and the values it could not give stay,
// and a bad script line is exit 2 naming the line. Each case runs the game itself on a copy of
// the game's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/block_fields.h"
#include "data/blocks.h"
#include "fixture_levels.h"
#include "game_process.h"
#include "platform/content/json_text.h"
#include "platform/storage/field_json.h"
#include "platform/storage/key_value_store.h"
#include "store_support.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A million levels of array, then another member, as a stored record.
std::string deepCoinRecord() {
  const std::size_t depth = 1'000'000;
  return "{\"unlockedMints\":" + std::string(depth, '[') + std::string(depth, ']') +
         ",\"current_diamonds\":5}";
}

std::string nestedArrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// One run of the game: its content folder (a copy of the game's), save folder and script.
class GameRun {
 public:
  explicit GameRun(const std::string& name)
      : folder_("bad-input", name), root_(folder_.path()) {
    fs::create_directories(root_ / "save");
    fs::copy(fizzrun_test::repositoryRoot() / "content", root_ / "content",
             fs::copy_options::recursive);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  fs::path content() const { return root_ / "content"; }
  void writeContent(const std::string& relative, const std::string& text) const {
    std::ofstream(content() / relative, std::ios::binary | std::ios::trunc) << text;
  }
  void store(std::string_view key, std::string_view text) const {
    platform::installKeyValueStore(platform::openSqliteStore(storePath()));
    platform::keyValueStore().setText(key, text);
    platform::installKeyValueStore(platform::makeMemoryStore());
  }
  std::string stored(std::string_view key) const {
    platform::installKeyValueStore(platform::openSqliteStore(storePath()));
    const std::string text = platform::keyValueStore().getText(key);
    platform::installKeyValueStore(platform::makeMemoryStore());
    return text;
  }

  // Runs the game headless on `script` (a file, written from the text) or on `scriptPath`.
  void play(const std::string& script, const std::vector<std::string>& extraOptions = {}) {
    fizzrun_test::writeBytes((root_ / "script.fzs").string(), script);
    std::vector<std::string> options{"--script", (root_ / "script.fzs").string()};
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    playWith(options);
  }
  void playWith(std::vector<std::string> options) {
    options.insert(options.begin(), {"--headless", "--content", content().string(), "--save-dir",
                                     (root_ / "save").string()});
    const fizzrun_test::ChildRun run = fizzrun_test::runGame(options);
    endedByItself = run.exited();
    status_ = run.status;
    stdoutText_ = run.out;
    stderrText = run.err;
  }
  fs::path folder() const { return root_; }
  std::string standardOutput() const { return stdoutText_; }

  int exitStatus() const { return status_; }
  std::vector<std::string> errorLines() const {
    std::vector<std::string> lines;
    std::istringstream in(stderrText);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("error: ")) lines.push_back(line.substr(7));
    return lines;
  }

  bool endedByItself = false;
  std::string stderrText;

 private:
  int status_ = -1;
  std::string stdoutText_;
  std::string storePath() const { return (root_ / "save" / "progress.db").string(); }
  // Its own folder, so suites running beside each other never share one.
  fizzrun_test::TempFolder folder_;
  fs::path root_;
};

// A case's script: a text, or one line of many copies of a byte, built only when its case runs,
// since every test process lists all the cases.
struct CaseScript {
  CaseScript(const char* text) : text(text) {}
  CaseScript(std::string text) : text(std::move(text)) {}
  static CaseScript lineOf(std::size_t bytes, char byte) {
    CaseScript script("");
    script.lineBytes = bytes;
    script.lineByte = byte;
    return script;
  }
  bool empty() const { return text.empty() && lineBytes == 0; }
  std::string build() const { return lineBytes ? std::string(lineBytes, lineByte) + "\n" : text; }

  std::string text;
  std::size_t lineBytes = 0;
  char lineByte = 0;
};

struct BadInput {
  const char* name;
  std::function<void(GameRun&)> prepare;  // content changes and stored texts
  CaseScript script;                      // "" plays without a script
  int exitStatus;                         // 0: it plays on, having said so in one line
  std::string error;                      // the one error line starts with the file, or holds this
  std::function<void(GameRun&)> verify = nullptr;
  bool scriptIsAFolder = false;           // --script names the run's own folder
  std::vector<std::string> options = {};  // more options for the game; with no script, all of them
};

// The first of the game scene's texts `from` replaced by `to`.
void editScene(GameRun& run, const std::string& from, const std::string& to) {
  std::string scene = fizzrun_test::readBytes((run.content() / "scenes/game.json").string());
  const auto at = scene.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  run.writeContent("scenes/game.json", scene.replace(at, from.size(), to));
}

// The game's one error line quotes a short prefix of what it names.
void errorLineIsShort(GameRun& run) {
  for (const std::string& line : run.errorLines()) EXPECT_LT(line.size(), 200u) << line.size();
}

// The game's project.json with another list of scenes.
std::string project(const std::string& scenes) {
  platform::Json document = platform::Json::parse(
      fizzrun_test::readBytes((fizzrun_test::repositoryRoot() / "content/project.json").string()));
  document["scenes"] = platform::Json::parse(scenes);
  return document.dump();
}

std::string sceneListedTimes(int copies) {
  std::string list = "[";
  for (int i = 0; i < copies; ++i) list += std::string(i ? "," : "") + "\"scenes/game.json\"";
  return list + "]";
}

const std::string kPlayOn = "frames 2\n";

// CoinData as a save some levels in holds it.
std::string coinRecord() {
  fizzrun::CoinData coins;
  coins.current_diamonds = 1250;
  coins.unlockedMints = {false, true, true};
  coins.enabledMint = fizzrun::GameDataTypes::MintVariants::Orange;
  return platform::fieldsToJson(coins);
}
std::string coinRecordAByteShort() {
  const std::string text = coinRecord();
  return text.substr(0, text.size() - 1);
}
std::string coinRecordWithSkinNone() {
  platform::Json record = platform::Json::parse(coinRecord());
  record["enabledCola"] = 0;
  return record.dump();
}

// A skin number with no skin, through the state machine's binding: nothing changes or is stored.
BadInput skinOfNoNumber(const char* name, const std::string& call, const std::string& error) {
  return {name,
          nullptr,
          "frames 2\ncall GameStateManager GameStateManager." + call +
              "\nexpect CoinData.enabledMint Mint\nexpect CoinData.enabledCola Cola\n"
              "call DataManager DataManager.SaveAllData\n",
          0,
          error,
          [](GameRun& run) {
            const platform::Json stored = platform::Json::parse(run.stored("CoinData"));
            EXPECT_EQ(stored["enabledMint"], 1);
            EXPECT_EQ(stored["enabledCola"], 1);
          }};
}
const std::string kLevelRecord = R"({"currentLevel":0,"continousLevel":2147483647,"maxLevel":31})";

std::vector<BadInput> badInputs() {
  return {
      {"StoredTextNestedAMillionDeep",
       [](GameRun& run) { run.store("CoinData", deepCoinRecord()); },
       kPlayOn + "expect CoinData.current_diamonds 0\n", 0, "stored CoinData could not be read",
       // The stored skins' announcement a moment after the load is the block's next save; the
       // text it could not read was kept aside before it.
       [](GameRun& run) {
         const std::string stored = run.stored("CoinData");
         EXPECT_NE(stored, deepCoinRecord());
         EXPECT_EQ(platform::Json::parse(stored)["current_diamonds"], 0);
         EXPECT_EQ(run.stored("CoinData.unreadable"), deepCoinRecord());
       }},
      // Diamonds and skins are never lost to the save that follows a load a byte short: the
      // text waits under a key of its own, to be mended and put back.
      {"StoredCoinDataAByteShort",
       [](GameRun& run) { run.store("CoinData", coinRecordAByteShort()); }, "frames 6\n", 0,
       "stored CoinData could not be read (not valid JSON",
       [](GameRun& run) {
         EXPECT_EQ(run.stored("CoinData.unreadable"), coinRecordAByteShort());
         EXPECT_NE(run.errorLines()[0].find("its text under CoinData.unreadable"),
                   std::string::npos);
       }},
      {"StoredCoinDataUnreadableTwice",
       [](GameRun& run) {
         run.store("CoinData.unreadable", "{\"kept\": \"earlier\"}");
         run.store("CoinData", coinRecordAByteShort());
       },
       "frames 6\n", 0, "its text under CoinData.unreadable.2",
       [](GameRun& run) {
         EXPECT_EQ(run.stored("CoinData.unreadable"), "{\"kept\": \"earlier\"}");
         EXPECT_EQ(run.stored("CoinData.unreadable.2"), coinRecordAByteShort());
       }},
      // None is no skin: refused once at the read, as 12 would be, and no look is asked for it.
      {"StoredSkinOfNone", [](GameRun& run) { run.store("CoinData", coinRecordWithSkinNone()); },
       kPlayOn + "expect CoinData.enabledCola Cola\nexpect CoinData.enabledMint Orange\n"
                 "expect CoinData.current_diamonds 1250\n",
       0, "stored CoinData could not be read (member \"enabledCola\": must be at least 1, got 0)",
       [](GameRun& run) {
         EXPECT_EQ(run.stderrText.find("warning:"), std::string::npos) << run.stderrText;
       }},
      skinOfNoNumber("CandySkinTwelve", "SetMintVariant 12",
                     "SetMintVariant: 12 names no candy skin; the selected one stays"),
      skinOfNoNumber("CandySkinMinusOne", "SetMintVariant -1",
                     "SetMintVariant: -1 names no candy skin"),
      skinOfNoNumber("BottleSkinAtTheIntegerLimit", "SetColaVariant 2147483647",
                     "SetColaVariant: 2147483647 names no bottle skin"),
      {"StoredCounterAtTheIntegerLimit", [](GameRun& run) { run.store("LevelData", kLevelRecord); },
       kPlayOn + "expect LevelData.continousLevel 0\nexpect LevelData.maxLevel 31\n", 0,
       "stored LevelData could not be read (member \"continousLevel\" is outside 0..1000000000)",
       [](GameRun& run) { EXPECT_EQ(run.stored("LevelData"), kLevelRecord); }},
      // The parser's message quotes the bytes it stopped at; the dump must still print it.
      {"StoredTextOfBytesThatAreNotText", [](GameRun& run) { run.store("ScoreData", "\xff\xfe{"); },
       kPlayOn + "dump\n", 0, "stored ScoreData could not be read (not valid JSON"},
      // A won level wraps the layout index by the pass's length, which a store can make 0.
      {"StoredPassOfNoLevelsThenAWonLevel",
       [](GameRun& run) {
         run.store("LevelData", R"({"currentLevel":40,"continousLevel":40,"maxLevel":0})");
       },
       kPlayOn + "call Player PlayerBehavior.NextLevel\nexpect LevelData.continousLevel 41\n", 0,
       ""},
      {"CounterAtTheIntegerLimitThenAWonLevel", nullptr,
       "set LevelData.continousLevel 2147483647\ncall Player PlayerBehavior.NextLevel\n"
       "expect LevelData.continousLevel 2147483647\n",
       0, ""},
      {"NumberPastTheDoubleRange",
       [](GameRun& run) {
         run.writeContent("materials/candy.json", R"({"color": [1, 0.3, 0.5], "specular": 1e309})");
       },
       "", 2, "materials/candy.json: a number out of range"},
      // A float setting past the float range would be undefined to convert, and infinite.
      {"NumberPastTheFloatRange",
       [](GameRun& run) {
         std::string scene = fizzrun_test::readBytes((run.content() / "scenes/game.json").string());
         const std::string speed = "\"speed\": 9";
         scene.replace(scene.find(speed), speed.size(), "\"speed\": 1e39");
         run.writeContent("scenes/game.json", scene);
       },
       "", 2, "PlayerBehavior.speed: expected a number, got 1e+39"},
      {"MaterialNestedFiveThousandDeep",
       [](GameRun& run) {
         run.writeContent("materials/candy.json", R"({"specular": )" + nestedArrays(5000) + "}");
       },
       "", 2, "materials/candy.json: nested deeper than 100 levels at line 1, column 113"},
      {"PictureNestedFiveThousandDeep",
       [](GameRun& run) {
         run.writeContent("pictures/button.json", R"({"shape": )" + nestedArrays(5000) + "}");
       },
       "", 2, "pictures/button.json: nested deeper than 100 levels"},
      {"FontFileNameTooLong",
       [](GameRun& run) {
         run.writeContent("fonts/bold.json", R"({"file": ")" + std::string(300, 'f') + R"("})");
       },
       "", 2, "fonts/bold.json, file: no font file /usr/share/fonts/fff"},
      {"EmptySceneName", [](GameRun& run) { run.writeContent("project.json", project(R"([""])")); },
       "", 2, "project.json, scenes: expected file names"},
      {"SceneListedTenThousandTimes",
       [](GameRun& run) { run.writeContent("project.json", project(sceneListedTimes(10000))); }, "",
       2, "project.json, scenes: \"scenes/game.json\" is listed twice"},
      {"ExpectedValueNotUtf8", nullptr, kPlayOn + "expect Player.tag \"\xff\xfe\"\n", 2,
       "script line 2: not valid UTF-8 text"},
      {"TimeScaleNan", nullptr, "set Time.timeScale nan\nseconds 1\n", 2,
       "script line 1: \"nan\" is not a time scale"},
      {"TimeScaleInfinite", nullptr, "set Time.timeScale inf\nseconds 1\n", 2,
       "script line 1: \"inf\" is not a time scale"},
      {"ExpectedValueNan", nullptr, "expect Time.timeScale nan\n", 2,
       "script line 1: \"nan\" is not a finite number"},
      // A million seconds at a time scale of 10000 take 6000 frames: past the frames `until`
      // waits, but far below what a million seconds' frame cap must allow.
      {"SecondsBeyondTheIntegerFrameCount", nullptr,
       "frames 2\nset Time.timeScale 10000\nseconds 1000000\nexpect Time.timeScale 10000\n", 0, ""},
      {"ScriptIsAFolder", nullptr, "", 2, "cannot read the script", nullptr, true},
      // A time scale of 1e38 takes the game's time past any float within 300 frames.
      {"SummaryOfATimePastTheFloatRange",
       nullptr,
       "frames 1\nset Time.timeScale 1e38\nframes 300\ndump\n",
       0,
       "",
       nullptr,
       false,
       {"--summary"}},
      // An endless stream is no script: it is not read as an empty one that plays the demo.
      {"ScriptOfAnEndlessStream",
       nullptr,
       "",
       2,
       "cannot read the script \"/dev/zero\" (not a regular file)",
       nullptr,
       false,
       {"--script", "/dev/zero"}},
      // A script of no commands runs no frames after it, and prints no demo's dump.
      {"ScriptOfOnlyAComment", nullptr, "# nothing to do\n", 0, "",
       [](GameRun& run) { EXPECT_EQ(run.standardOutput(), ""); }},
      {"UnknownCommandOfTenMegabytes", nullptr, CaseScript::lineOf(10u << 20, 'x'), 2,
       "script line 1: unknown command \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\"",
       errorLineIsShort},
      {"ScriptPastSixteenMegabytes", nullptr, CaseScript::lineOf(17u << 20, '#'), 2,
       "(larger than 16777216 bytes)"},
      // The opening tilts by this rate a second: at 0 it never ends and the menu never opens.
      {"DispenserTiltOfNoSpeed",
       [](GameRun& run) {
         editScene(run, "\"pellixRotSpeedInitDeploy\": 1.6", "\"pellixRotSpeedInitDeploy\": 0");
       },
       "", 2, "PellixBehavior.pellixRotSpeedInitDeploy: must be above 0, got 0"},
      {"DispenserGlideBackwards",
       [](GameRun& run) { editScene(run, "\"playerMoveSpeed\": 1.4", "\"playerMoveSpeed\": -1"); },
       "", 2, "PellixBehavior.playerMoveSpeed: must be above 0, got -1"},
      {"DriverSetsAGlideOfNoSpeed", nullptr,
       "set \"Mint Droppers/Right Dispenser.PellixBehavior.playerMoveSpeed\" 0\n", 2,
       "must be above 0, got 0"},
      // Below 0 keeps nothing, as no balls do: never (n - 1) past the range, wrapping to a share
      // of millions.
      {"CrowdCountAtTheLowestInteger", nullptr,
       "until MainMenu max 1200\nset PlayerData.playerBalls -2147483648\nframes 2\n"
       "expect PlayerData.forceMult 0\n",
       0, ""},
      {"DetonationOfTheLowestCount", nullptr,
       "until MainMenu max 1200\nset PlayerData.playerBalls -2147483648\n"
       "set GameStateData.currentState Detonate\nframes 2\n"
       "expect PlayerData.forceMult 0\n",
       0, ""},
      // A cutter past any road cuts nothing: no piece of infinite size, and the menu still opens.
      // The fixture's first level has a hole to cut.
      {"CutterScaledPastTheFloatRange",
       [](GameRun& run) {
         fizzrun_test::putFixtureLevels(run.content());
         std::string level =
             fizzrun_test::readBytes((run.content() / "templates/Level01.json").string());
         const std::string scale = "\"scale\": [1.6, 1.2, 1.6]";
         ASSERT_NE(level.find(scale), std::string::npos);
         run.writeContent("templates/Level01.json", level.replace(level.find(scale), scale.size(),
                                                                  "\"scale\": [3e38, 3e38, 3e38]"));
       },
       "until MainMenu max 1200\n", 0,
       "CutterBehavior: the cutter \"Level 1/Fall Obstacle/Cutter\" cuts nothing: "},
      // The level number shows the counter plus one, which must not overflow on the way.
      {"ShownCounterAtTheIntegerLimit", nullptr,
       "set LevelData.continousLevel 2147483647\nreload\nframes 1\n"
       "expect \"Level Number.Text.text\" 2147483648\n",
       0, ""},
  };
}

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsCleanlyWithOneLineSayingWhat) {
  const BadInput& c = GetParam();
  GameRun run(c.name);
  if (c.prepare) c.prepare(run);
  if (c.scriptIsAFolder)
    run.playWith({"--script", run.folder().string()});
  else if (c.script.empty())
    run.playWith(c.options.empty() ? std::vector<std::string>{"--frames", "2"} : c.options);
  else
    run.play(c.script.build(), c.options);
  ASSERT_TRUE(run.endedByItself) << "the game did not end by itself: " << run.stderrText;
  EXPECT_EQ(run.exitStatus(), c.exitStatus) << run.stderrText;
  const std::vector<std::string> errors = run.errorLines();
  if (c.error.empty()) {
    EXPECT_EQ(errors, std::vector<std::string>{});
  } else {
    ASSERT_EQ(errors.size(), 1u) << run.stderrText;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  if (c.exitStatus == 2 && c.error.find(".json") != std::string::npos) {
    EXPECT_TRUE(errors[0].starts_with(run.content().string() + "/")) << errors[0];
  }
  if (c.verify) c.verify(run);
}

INSTANTIATE_TEST_SUITE_P(EachKind, BadInputTest, ::testing::ValuesIn(badInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

// A value in an error line is a short prefix of its text, however big or deep the value.
TEST(JsonText, DescribesAValueByAShortPrefix) {
  std::string problem;
  const auto deep =
      platform::readJsonText(nestedArrays(100), platform::kContentJsonLimits, problem);
  ASSERT_TRUE(deep) << problem;
  EXPECT_EQ(platform::describeJsonValue(*deep), std::string(37, '[') + "...");
  platform::Json wide = platform::Json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  EXPECT_EQ(platform::describeJsonValue(wide), "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1...");
  EXPECT_EQ(platform::describeJsonValue(platform::Json::parse(R"({"a": [1, "x"]})")),
            R"({"a":[1,"x"]})");
}

TEST(JsonText, RefusesWhatItCannotReadWithOneLine) {
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case table[] = {
      {nestedArrays(101), "nested deeper than 100 levels at line 1, column 101"},
      {"{\"a\":\n  " + nestedArrays(200), "nested deeper than 100 levels at line 2, column 102"},
      {R"({"a": 1e309})", "a number out of range"},
      {R"({"a": -1e400})", "a number out of range"},
      {"{\"a\": \"\xff\"}", "not valid JSON"},
      {R"({"a": 1,})", "not valid JSON"},
      {"", "not valid JSON"},
      {std::string(2u << 20, ' '), "larger than 1048576 bytes"},
  };
  for (const Case& c : table) {
    std::string problem;
    EXPECT_FALSE(platform::readJsonText(c.text, platform::kStoredJsonLimits, problem))
        << c.text.substr(0, 40);
    EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
  // Brackets inside texts are not nesting.
  std::string problem;
  EXPECT_TRUE(platform::readJsonText("[\"" + nestedArrays(500) + "\\\"[\"]",
                                     platform::kStoredJsonLimits, problem))
      << problem;
}

}  // namespace

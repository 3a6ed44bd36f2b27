// Bad input to the authoring commands: broken, huge, endless, non-regular and looping files end
// each command in one line naming the file (exit 2), never in an abort, a read that runs out of
// memory or a wait that never ends, and a file the command refuses to write stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_levels.h"
#include "store_support.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using fizzrun_test::readBytes;
using fizzrun_test::TempFolder;
using fizzrun_test::writeBytes;

const fs::path kRepository = fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path();
const fs::path kLayoutFixture = fs::path(FIZZRUN_TEST_FIXTURES) / "content/layout";

// A copy of a content folder, with the command's output.
class Workbench {
 public:
  explicit Workbench(const fs::path& content) {
    fs::copy(content, root_.file("content"), fs::copy_options::recursive);
  }
  fs::path content() const { return root_.file("content"); }
  fs::path file(const std::string& relative) const { return content() / relative; }
  std::string text(const std::string& relative) const { return readBytes(file(relative)); }
  void write(const std::string& relative, const std::string& text) const {
    writeBytes(file(relative).string(), text);
  }
  // `from` replaced by `to` in a file, once.
  void replace(const std::string& relative, const std::string& from, const std::string& to) const {
    std::string t = text(relative);
    const auto at = t.find(from);
    ASSERT_NE(at, std::string::npos) << relative << ": " << from;
    write(relative, t.replace(at, from.size(), to));
  }

  // Runs fizzrun-author with `arguments` (CONTENT stands for the copy's folder), killed if it
  // takes longer than a command ever should.
  void author(const std::string& arguments) {
    std::string args = arguments;
    for (std::size_t at; (at = args.find("CONTENT")) != std::string::npos;)
      args.replace(at, 7, "'" + content().string() + "'");
    const std::string command = "timeout -s KILL 60 '" + std::string(FIZZRUN_AUTHOR_BINARY) + "' " +
                                args + " >'" + root_.file("out") + "' 2>'" + root_.file("err") +
                                "'";
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    out = readBytes(root_.file("out"));
    err = readBytes(root_.file("err"));
  }
  std::vector<std::string> errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  int status = -1;
  std::string out, err;

 private:
  TempFolder root_{"authoring", "bad-input"};
};

// A scene with a slot container whose children are given as JSON.
std::string slotScene(const std::string& children) {
  return R"({"objects": [
    {"id": "player", "name": "Player", "components": [{"type": "PlayerBehavior"}],
     "children": [{"id": "box", "name": "Slots",
                   "components": [{"type": "slotgenertator", "player": "player"}],
                   "children": )" +
         children + "}]}]}\n";
}

// A template of `count` children written compactly: small here, more than twice as large in the
// canonical layout.
std::string compactTemplate(std::size_t count) {
  std::string text = R"({"objects":[{"name":"Prop","children":[)";
  for (std::size_t i = 0; i < count; ++i) text += i ? R"(,{"name":"a"})" : R"({"name":"a"})";
  return text + "]}]}";
}

struct AuthoringCase {
  const char* name;
  const fs::path* content;                  // copied to CONTENT
  std::function<void(Workbench&)> prepare;  // the broken input
  std::string arguments;                    // after fizzrun-author
  int exitStatus;
  std::string error;  // the one line on standard error holds this
  std::function<void(Workbench&)> verify = nullptr;
  std::string untouched = "";  // a file the command must leave as it was
};

const fs::path kGame = kRepository / "content";

std::vector<AuthoringCase> cases() {
  return {
      {"StoredCountBelowOneRefusedByCheck", &kGame,
       [](Workbench& w) {
         fizzrun_test::putFixtureLevels(w.content());
         w.replace("templates/Level03.json", "\"maxPossibleBalls\": 96",
                   "\"maxPossibleBalls\": -2147483648");
       },
       "check --content CONTENT", 2,
       "LevelBehvaior.maxPossibleBalls: must be at least 1, got -2147483648"},
      {"LayoutOfGatesThatOnlyTakeHoldsTheCountAtOne", &kLayoutFixture,
       [](Workbench& w) {
         w.replace("templates/Flat.json", "\"rightPanelNumber\": -2",
                   "\"rightPanelNumber\": -2147483648");
       },
       "layout Flat --content CONTENT", 0, "",
       [](Workbench& w) {
         EXPECT_NE(w.out.find("Flat.json: warning: the gates take the count below the one ball a "
                              "run starts with; it is held at 1"),
                   std::string::npos)
             << w.out;
         EXPECT_NE(w.text("templates/Flat.json").find("\"maxPossibleBalls\": 1,"),
                   std::string::npos);
       }},
      {"SlotsThatAreNumbersTextsOrNull", &kGame,
       [](Workbench& w) { w.write("slots.json", slotScene(R"([{"name": "a"}, 5, "b", null])")); },
       "slots CONTENT/slots.json", 2,
       "slots.json: object \"Player/Slots\", children[1]: a slot is an object, got 5", nullptr,
       "slots.json"},
      {"SlotWithANumericId", &kGame,
       [](Workbench& w) {
         w.write("slots.json", slotScene(R"([{"name": "a"}, {"id": 7, "name": "b"}])"));
       },
       "slots CONTENT/slots.json", 2,
       "slots.json: object \"Player/Slots\", children[1].id: expected a text, got 7", nullptr,
       "slots.json"},
      {"SlotsOfAnEndlessStream", &kGame, nullptr, "slots /dev/zero", 2,
       "/dev/zero: cannot be read (not a regular file)"},
      {"FormatOverALinkThatLoops", &kGame,
       [](Workbench& w) { fs::create_symlink("loop", w.file("templates/loop")); },
       "format --content CONTENT", 2, "templates/loop: cannot be read (", nullptr,
       "scenes/game.json"},
      {"SceneThatIsALinkThatLoops", &kGame,
       [](Workbench& w) {
         fs::remove(w.file("scenes/game.json"));
         fs::create_symlink("game.json", w.file("scenes/game.json"));
       },
       "check --content CONTENT", 2, "scenes/game.json: cannot be read (Too many levels"},
      {"SceneLinkedToAnEndlessStream", &kGame,
       [](Workbench& w) {
         fs::remove(w.file("scenes/game.json"));
         fs::create_symlink("/dev/zero", w.file("scenes/game.json"));
       },
       "check --content CONTENT", 2, "scenes/game.json: cannot be read (not a regular file)"},
      // Sparse: it takes no room on the disk, and reading it whole would take 600 MB.
      {"TemplateOfSixHundredMegabytes", &kGame,
       [](Workbench& w) {
         w.write("templates/Huge.json", "{");
         fs::resize_file(w.file("templates/Huge.json"), 600u << 20);
       },
       "check --content CONTENT", 2,
       "templates/Huge.json: cannot be read (larger than 16777216 bytes)"},
      {"LayoutPastTheFloatRange", &kLayoutFixture,
       [](Workbench& w) {
         w.replace("templates/Level.json", "\"spacingAmount\": 10", "\"spacingAmount\": 3e38");
       },
       "layout Level --content CONTENT", 2,
       "Level.json: object \"Level/Add 5 or Multiply 2\", transform.position: spacingAmount 3e+38 "
       "puts "
       "it past the float range; nothing was written",
       nullptr, "templates/Level.json"},
      {"FormatPastWhatTheGameReads", &kLayoutFixture,
       [](Workbench& w) { w.write("templates/Prop.json", compactTemplate(600'000)); },
       "format --content CONTENT", 2, "the game reads; nothing was written", nullptr,
       "templates/Prop.json"},
      {"CheckOfLevelsBesideAFifoAndAFolder", &kGame,
       [](Workbench& w) {
         ASSERT_EQ(::mkfifo(w.file("templates/Waits.json").c_str(), 0644), 0);
         fs::create_directory(w.file("templates/Folder.json"));
       },
       "layout --check --content CONTENT", 0, "",
       [](Workbench& w) {
         EXPECT_NE(w.out.find("Level08.json: maxPossibleBalls 920 is right"), std::string::npos)
             << w.out;
       }},
      {"SceneThatIsAFifo", &kGame,
       [](Workbench& w) {
         fs::remove(w.file("scenes/game.json"));
         ASSERT_EQ(::mkfifo(w.file("scenes/game.json").c_str(), 0644), 0);
       },
       "check --content CONTENT", 2, "scenes/game.json: cannot be read (not a regular file)"},
      // The system lets one argument be at most 128 KB.
      {"UnknownCommandOfAHundredKilobytes", &kGame, nullptr, std::string(100'000, 'x'), 2,
       "fizzrun-author: unknown command \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
  };
}

void PrintTo(const AuthoringCase& c, std::ostream* out) { *out << c.name; }

class AuthoringBadInputTest : public ::testing::TestWithParam<AuthoringCase> {};

TEST_P(AuthoringBadInputTest, EndsWithOneLineAndWritesNothingItRefused) {
  const AuthoringCase& c = GetParam();
  Workbench bench(*c.content);
  if (c.prepare) c.prepare(bench);
  const std::string before = c.untouched.empty() ? "" : bench.text(c.untouched);
  bench.author(c.arguments);
  EXPECT_EQ(bench.status, c.exitStatus) << bench.out << bench.err.substr(0, 2000);
  if (c.error.empty()) {
    EXPECT_EQ(bench.err, "");
  } else {
    const std::vector<std::string> lines = bench.errLines();
    ASSERT_FALSE(lines.empty()) << bench.out;
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0].substr(0, 2000);
    EXPECT_LT(lines[0].size(), 300u) << "a line quotes a short prefix";
    // The usage text may follow a bad command line; nothing else may.
    if (c.exitStatus == 2 && lines.size() > 1) {
      EXPECT_TRUE(lines[1].starts_with("usage:")) << lines[1];
    }
  }
  if (!c.untouched.empty()) {
    EXPECT_EQ(bench.text(c.untouched), before) << c.untouched;
  }
  if (c.verify) c.verify(bench);
}

INSTANTIATE_TEST_SUITE_P(EachFault, AuthoringBadInputTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// fizzrun-author playtest on copies of the game's content with the fixture's first levels: a
// level whose stored count is more than its gates give, or whose fall obstacle spans the whole
// road, fails naming that level while the others pass; the replay the bot keeps of a level plays back to the same end; the chart
// is drawn; a level the game has not is one line.
#include <gtest/gtest.h>

#include <string>

#include "audio_support.h"
#include "fixture_levels.h"
#include "temp_folder.h"

namespace fizzrun_test {
namespace {

class PlaytestCommandTest : public ::testing::Test {
 protected:
  // The fixture's first levels: their stored counts, holes and hazards are what the cases edit.
  void SetUp() override { copyGameContentWithFixtureLevels(folder.file("content")); }

  CommandRun playtest(const std::string& arguments) {
    return runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " playtest " + arguments + " --content " +
                      quoted(folder.file("content")) + " --replays " +
                      quoted(folder.file("replays")) + " 2>" + quoted(folder.file("err")));
  }
  std::string err() { return readText(folder.file("err")); }
  // Changes one text of a level, which must hold it once.
  void edit(const std::string& level, const std::string& from, const std::string& to) {
    const std::string file = folder.file("content/templates/" + level + ".json");
    std::string text = readText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not one place";
    folder.write("content/templates/" + level + ".json", text.replace(at, from.size(), to));
  }
  // The row the table printed for a level.
  static std::string row(const std::string& out, const std::string& level) {
    const auto at = out.find("\n" + level + " ");
    return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  }

  TempFolder folder{"playtest", "command"};
};

TEST_F(PlaytestCommandTest, AStoredCountTooHighFailsThatLevelOnly) {
  edit("Level03", "\"maxPossibleBalls\": 96,", "\"maxPossibleBalls\": 150,");
  const CommandRun run = playtest("Level02 Level03 4");
  EXPECT_EQ(run.status, 1) << run.out << err();
  EXPECT_NE(row(run.out, "Level02").find(" ok"), std::string::npos) << run.out;
  EXPECT_NE(row(run.out, "Level04").find(" ok"), std::string::npos) << run.out;
  EXPECT_NE(row(run.out, "Level03").find("FAIL: reached 96 of the stored 150 without a hazard hit"),
            std::string::npos)
      << run.out;
  // The power is the game's own share of the stored count kept, (96 - 1) / (150 - 1).
  EXPECT_NE(row(run.out, "Level03").find("  0.64 "), std::string::npos) << run.out;
  EXPECT_NE(row(run.out, "Level02").find("  1.00 "), std::string::npos) << run.out;
  EXPECT_NE(err().find("Level03: reached 96 of the stored 150"), std::string::npos) << err();
  EXPECT_EQ(err().find("Level02"), std::string::npos) << err();
  EXPECT_NE(err().find("replays/Level03.json"), std::string::npos) << "the replay to open first";
}

TEST_F(PlaytestCommandTest, AWallThatCannotBePassedFailsNamingTheLevel) {
  // Level 1's fall obstacle stands on the right; nine units wide it leaves no way past.
  edit("Level01", "\"size\": [1.2, 1, 1.2],", "\"size\": [9, 1, 1.2],");
  const CommandRun run = playtest("Level01 Level02");
  EXPECT_EQ(run.status, 1) << run.out << err();
  EXPECT_NE(row(run.out, "Level01").find("FAIL: cannot be cleared: the player fell"),
            std::string::npos)
      << run.out;
  EXPECT_NE(row(run.out, "Level02").find(" ok"), std::string::npos) << run.out;
  EXPECT_NE(err().find("Level01: cannot be cleared"), std::string::npos) << err();
}

TEST_F(PlaytestCommandTest, TheBotsReplayPlaysBackAndTheChartIsDrawn) {
  const CommandRun run = playtest("Level08 --chart " + quoted(folder.file("curve.svg")));
  ASSERT_EQ(run.status, 0) << run.out << err();
  // Every gate's better panel, so the stored count; the hazards passed clear.
  const std::string line = row(run.out, "Level08");
  EXPECT_NE(line.find(" 920     920 "), std::string::npos) << run.out;
  const CommandRun back = runCommand(quoted(FIZZRUN_GAME_BINARY) + " --headless --replay " +
                                     quoted(folder.file("replays/Level08.json")) + " --content " +
                                     quoted(folder.file("content")) + " 2>&1");
  EXPECT_EQ(back.status, 0) << back.out;
  EXPECT_NE(back.out.find("\"state\":\"LevelClear\""), std::string::npos);
  const std::string svg = readText(folder.file("curve.svg"));
  EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 80);
  EXPECT_NE(svg.find(">Meadow</text>"), std::string::npos) << "the map band, by its name";
  EXPECT_NE(line.find("Meadow"), std::string::npos) << line;
}

TEST_F(PlaytestCommandTest, ALevelTheGameHasNotIsOneLine) {
  const CommandRun run = playtest("Level99");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(err(), "fizzrun-author playtest: the game has no level \"Level99\"\n");
}

}  // namespace
}  // namespace fizzrun_test

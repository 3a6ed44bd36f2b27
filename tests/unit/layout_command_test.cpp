// fizzrun-author layout on tests/fixtures/content/layout: the pieces spaced from z 31 back, the
// count computed over pieces of every kind, both written back with the rest of the text as it
// was; a count held at the 32-bit limit or at 1, or below 2, said so; --check failing on a stale
// count.
#include <gtest/gtest.h>

#include <string>

#include "audio_support.h"
#include "temp_folder.h"
#include "text_support.h"

namespace fizzrun_test {
namespace {

const fs::path kFixture = fs::path(FIZZRUN_TEST_FIXTURES) / "content/layout";

class LayoutCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(kFixture, folder.path(), fs::copy_options::recursive); }

  CommandRun author(const std::string& arguments) {
    return runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " layout " + arguments + " --content " +
                      quoted(folder.path()) + " 2>&1");
  }
  std::string level(const std::string& name) {
    return readText(fs::path(folder.path()) / "templates" / (name + ".json"));
  }
  std::string file(const std::string& name) { return folder.file("templates/" + name + ".json"); }

  TempFolder folder{"layout", "command"};
};

TEST_F(LayoutCommandTest, LaysOutCountsAndChangesNothingElse) {
  const std::string before = level("Level");
  const CommandRun run = author("Level");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, file("Level") + ": 4 pieces laid out, maxPossibleBalls 18\n");

  // World z 1, 11, 21 and 31 from a root at z -60. The cutter and the three-child piece count
  // nothing; +5 and x3 make (1 + 5) x 3.
  std::string want = before;
  want = replaced(want, "\"maxPossibleBalls\": 1,", "\"maxPossibleBalls\": 18,");
  want = replaced(want, "\"position\": [0.5, 0, 7]", "\"position\": [0.5, 0, 61]");
  want = replaced(want, "\"position\": [2.4, -0.1, 0],", "\"position\": [2.4, -0.1, 71],");
  want = replaced(want, "\"position\": [0, 0, 0]", "\"position\": [0, 0, 81]");
  // A piece without a transform gets one, where content keeps it: before its components.
  want = replaced(want, "          \"name\": \"Multiply 3 or Divide 2\",\n",
                  "          \"name\": \"Multiply 3 or Divide 2\",\n"
                  "          \"transform\": {\n"
                  "            \"position\": [0, 0, 91]\n"
                  "          },\n");
  EXPECT_EQ(level("Level"), want);

  ASSERT_EQ(author("Level").status, 0);
  EXPECT_EQ(level("Level"), want) << "laid out again, nothing changes";
}

TEST_F(LayoutCommandTest, SaysWhenTheCountIsHeldAtALimitOrBelowTwoAndStoresItAnyway) {
  CommandRun run = author("Huge");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(file("Huge") +
                         ": the count went past the 32-bit range and is held at 2147483647\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(level("Huge").find("\"maxPossibleBalls\": 2147483647"), std::string::npos);

  // /3 or -2 from one ball: 0 beats -1, below the one ball a run starts with, which the game
  // refuses as a stored count: it is held at 1.
  run = author("Flat");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(file("Flat") + ": warning: the gates take the count below the one ball "
                                        "a run starts with; it is held at 1"),
            std::string::npos)
      << run.out;
  EXPECT_NE(level("Flat").find("\"maxPossibleBalls\": 1"), std::string::npos);

  // A level of no pieces keeps its one ball, and its text.
  const std::string empty = level("Empty");
  run = author("Empty");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(file("Empty") + ": 0 pieces laid out, maxPossibleBalls 1\n" +
                         file("Empty") + ": warning: maxPossibleBalls 1 is below 2"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(level("Empty"), empty);
}

TEST_F(LayoutCommandTest, CheckFailsOnAStaleCountAndPassesOnceEveryLevelIsLaidOut) {
  const std::string before = level("Level");
  CommandRun run = author("--check");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(file("Level") +
                         ": stored maxPossibleBalls 1, its gates give 8 (run fizzrun-author "
                         "layout Level)"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(level("Level"), before) << "checking writes nothing";
  EXPECT_EQ(run.out.find("Prop"), std::string::npos) << "a template that is no level is left be";

  for (const char* name : {"Level", "Huge", "Flat"}) ASSERT_EQ(author(name).status, 0);
  run = author("--check");
  EXPECT_EQ(run.status, 0) << run.out;
}

TEST_F(LayoutCommandTest, RefusesWhatIsNoLevelAndBadArguments) {
  CommandRun run = author("Prop");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("no level template"), std::string::npos) << run.out;
  EXPECT_EQ(author("Missing").status, 2);
  EXPECT_EQ(author("").status, 2);
  EXPECT_EQ(author("Level Huge").status, 2);
  EXPECT_EQ(author("--check Level").status, 2);
  run = author("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("usage: fizzrun-author layout TEMPLATE"), std::string::npos);
}

}  // namespace
}  // namespace fizzrun_test

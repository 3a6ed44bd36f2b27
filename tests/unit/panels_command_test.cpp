// fizzrun-author's upkeep of the panel registry on a copy of the game's content: check names a
// list whose labels are off, `panels FILE` brings a list of any length to one entry per panel,
// labelled, keeping the panels of the entries that stay and the rest of the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "audio_support.h"
#include "platform/content/content_document.h"
#include "temp_folder.h"

namespace fizzrun_test {
namespace {

const fs::path kContent = fs::path(FIZZRUN_TEST_FIXTURES) / "../../content";

class PanelsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(kContent, folder.path(), fs::copy_options::recursive); }

  CommandRun author(const std::string& arguments) {
    return runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " " + arguments + " --content " +
                      quoted(folder.path()) + " 2>&1");
  }
  std::string scene() const { return folder.file("scenes/game.json"); }
  // The registry's list in the scene file, to change it and write it back.
  platform::Json& list(platform::ContentDocument& d) {
    return (*d.findComponent("uiManager", "UIEnumerator"))["inspectorUiPanels"];
  }

  TempFolder folder{"panels", "command"};
};

TEST_F(PanelsCommandTest, CheckNamesALabelThatIsOffAndPanelsMendsIt) {
  const std::string before = readText(scene());
  {
    auto d = platform::ContentDocument::open(scene());
    list(d)[3]["label"] = "Store";
    std::string problem;
    ASSERT_TRUE(d.save(problem)) << problem;
  }
  CommandRun run = author("check");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_EQ(run.out, scene() +
                         ", UIManager, UIEnumerator.inspectorUiPanels: entry 3 is labelled "
                         "\"Store\", not \"SkinsPanel\"; fizzrun-author panels mends it\n");
  run = author("panels " + quoted(scene()));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, scene() + ": 1 of 1 panel list(s) relabelled\n");
  EXPECT_EQ(readText(scene()), before) << "the rest of the file as it was";
  EXPECT_EQ(author("check").status, 0);
}

TEST_F(PanelsCommandTest, ListsOfAnotherLengthComeToOneEntryPerPanel) {
  struct Case {
    const char* what;
    std::size_t length;
  };
  for (const Case c : {Case{"too long", 12}, Case{"too short", 6}}) {
    SCOPED_TRACE(c.what);
    {
      auto d = platform::ContentDocument::open(scene());
      platform::Json& l = list(d);
      while (l.size() < c.length) l.push_back({{"label", "extra"}, {"panel", "gameOverPanel"}});
      while (l.size() > c.length) l.erase(l.size() - 1);
      for (auto& entry : l) entry["label"] = "?";
      std::string problem;
    ASSERT_TRUE(d.save(problem)) << problem;
    }
    // The game does not load it: the flow indexes the list by panel.
    EXPECT_EQ(author("check").status, 2);
    const CommandRun run = author("panels " + quoted(scene()));
    ASSERT_EQ(run.status, 0) << run.out;
    auto d = platform::ContentDocument::open(scene());
    const platform::Json& l = list(d);
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0]["label"], "NONE: Leave this slot empty");
    EXPECT_EQ(l[5]["label"], "GameOverPanel");
    EXPECT_EQ(l[9]["label"], "SkinProgressPanel");
    // Panels of entries that still fit stay; the ones added have none.
    EXPECT_EQ(l[2]["panel"], "gameplayPanel");
    EXPECT_EQ(l[9]["panel"], c.length > 9 ? platform::Json("skinProgressPanel") : platform::Json());
    EXPECT_EQ(author("check").status, 0) << author("check").out;
  }
}

TEST_F(PanelsCommandTest, AFileWithoutARegistryIsSaidSo) {
  const std::string level = folder.file("templates/Level01.json");
  const CommandRun run = author("panels " + quoted(level));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, level + ": no object carries a UIEnumerator\n");
}

}  // namespace
}  // namespace fizzrun_test

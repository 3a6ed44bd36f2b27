// `fizzrun-author slots FILE` orders a slot container's children as the crowd fills them and
// writes them into the player's playerSlots, leaving the rest of the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "audio_support.h"
#include "platform/content/content_document.h"
#include "platform/content/json_number.h"
#include "temp_folder.h"

namespace {

using fizzrun_test::quoted;
using fizzrun_test::runCommand;
using platform::Json;

// The container stands 1 up. Height differences and distances of its children from it:
//   A (0, 2, 2):  1, 2.24      D (-2, 1, 0): 0, 2      B (0, 1, 3): 0, 3
//   C (2, 1, 0):  0, 2         E (0, 0, 0.5): 1, 1.12 (it has an id of its own)
constexpr const char* kTemplate = R"({
  "objects": [
    {"id": "player", "name": "Player",
     "components": [{"type": "PlayerBehavior", "speed": 9, "playerSlots": ["old"]}],
     "children": [
       {"id": "old", "name": "Old"},
       {"id": "box", "name": "Slots", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "slotgenertator", "player": "player"}],
        "children": [
          {"name": "A", "transform": {"position": [0, 1, 2]}},
          {"name": "D", "tag": "taken", "transform": {"position": [-2, 0, 0]}},
          {"name": "B", "transform": {"position": [0, 0, 3]}},
          {"name": "C", "transform": {"position": [2, 0, 0]}},
          {"id": "keepMe", "name": "E", "transform": {"position": [0, -1, 0.5]}}
        ]}
     ]},
    {"id": "other", "name": "Other", "transform": {"position": [1.5, 0, -2]}}
  ]
})";

std::string author(const std::string& args) {
  return quoted(FIZZRUN_AUTHOR_BINARY) + " " + args + " 2>&1";
}

TEST(SlotGeneration, OrdersByHeightThenDistanceThenChildOrder) {
  const fizzrun_test::TempFolder dir("slots", "order");
  dir.write("Crowd.json", kTemplate);
  const auto run = runCommand(author("slots " + quoted(dir.file("Crowd.json"))));
  ASSERT_EQ(run.status, 0) << run.out;

  const Json after = Json::parse(fizzrun_test::readText(dir.file("Crowd.json")));
  const Json& player = after["objects"][0];
  const Json& slots = player["children"][1]["children"];
  const std::vector<std::string> was = {"D", "C", "B", "E", "A"};
  ASSERT_EQ(slots.size(), was.size());
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(was[i]);
    EXPECT_EQ(slots[i]["name"], "slot" + std::to_string(i));
    EXPECT_EQ(slots[i]["tag"], "free");
    ids.push_back(slots[i]["id"].get<std::string>());
  }
  // E keeps its id; the others take their new names as ids.
  EXPECT_EQ(ids, (std::vector<std::string>{"slot0", "slot1", "slot2", "keepMe", "slot4"}));
  EXPECT_EQ(slots[0]["transform"]["position"], Json::parse("[-2, 0, 0]"));
  EXPECT_EQ(player["components"][0]["playerSlots"], Json(ids));
  // Everything else stays.
  const Json before = Json::parse(kTemplate);
  EXPECT_EQ(after["objects"][1], before["objects"][1]);
  EXPECT_EQ(player["components"][0]["speed"], 9);
  EXPECT_EQ(player["children"][0], before["objects"][0]["children"][0]);

  // Again on its own output: nothing changes.
  const std::string once = fizzrun_test::readText(dir.file("Crowd.json"));
  ASSERT_EQ(runCommand(author("slots " + quoted(dir.file("Crowd.json")))).status, 0);
  EXPECT_EQ(fizzrun_test::readText(dir.file("Crowd.json")), once);
  EXPECT_EQ(once, platform::formatContent(Json::parse(once)));
}

TEST(SlotGeneration, RefusesAGeneratorWithoutAPlayerAndExplainsItself) {
  const fizzrun_test::TempFolder dir("slots", "refuse");
  dir.write("Lost.json", R"({"objects": [{"id": "box", "name": "Slots",
      "components": [{"type": "slotgenertator", "player": "nobody"}],
      "children": [{"name": "a"}]}]})");
  const auto run = runCommand(author("slots " + quoted(dir.file("Lost.json"))));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("object \"Slots\", slotgenertator.player: names no object"),
            std::string::npos)
      << run.out;

  const auto missing = runCommand(author("slots"));
  EXPECT_EQ(missing.status, 2);
  const auto help = runCommand(author("slots --help"));
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: fizzrun-author slots FILE"), std::string::npos) << help.out;
}

TEST(SlotGeneration, TheGameSceneIsOrdered) {
  // The committed slots are what the command makes of them.
  const fizzrun_test::TempFolder dir("slots", "game");
  const std::string scene = std::string(FIZZRUN_TEST_FIXTURES) + "/../../content/scenes/game.json";
  const std::string text = fizzrun_test::readText(scene);
  dir.write("game.json", text);
  ASSERT_EQ(runCommand(author("slots " + quoted(dir.file("game.json")))).status, 0);
  EXPECT_TRUE(fizzrun_test::readText(dir.file("game.json")) == text)
      << "content/scenes/game.json: run fizzrun-author slots on it";
}

}  // namespace

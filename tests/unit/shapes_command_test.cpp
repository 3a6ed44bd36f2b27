// fizzrun-author shapes on a small folder: a shape gate's sides take the tags and pictures of
// their shapes and a wall shows only its cut-out and tags its verifier, written back with the
// rest of the file as it was; --check names the first piece that does not follow its settings.
#include <gtest/gtest.h>

#include <string>

#include "audio_support.h"
#include "temp_folder.h"
#include "text_support.h"

namespace fizzrun_test {
namespace {

// A gate offering a triangle and a circle whose sides and pictures still show the template's
// cube and circle, and a wall of triangles still set up for cubes.
const char* const kPieces = R"({
  "objects": [
    {
      "id": "gate",
      "name": "Shape Gate",
      "components": [
        {
          "type": "PickUpShapeBehavior",
          "LeftPart": "Triangle",
          "RightPart": "Circle",
          "LeftImage": "leftPicture",
          "LeftObj": "leftSide",
          "RightImage": "rightPicture",
          "RightObj": "rightSide",
          "Cube": "cube",
          "Circle": "circle",
          "Triangle": "triangle"
        }
      ],
      "children": [
        {
          "id": "leftSide",
          "name": "Left Side",
          "tag": "Cube"
        },
        {
          "id": "rightSide",
          "name": "Right Side",
          "tag": "Circle"
        },
        {
          "id": "leftPicture",
          "name": "Left Picture",
          "components": [
            {
              "type": "Image",
              "picture": "cube"
            }
          ]
        },
        {
          "id": "rightPicture",
          "name": "Right Picture",
          "components": [
            {
              "type": "Image",
              "picture": "circle"
            }
          ]
        }
      ]
    },
    {
      "id": "wall",
      "name": "Shape Wall",
      "components": [
        {
          "type": "ShapeWallBehavior",
          "Mode": "Triangle",
          "Cube": "wallCube",
          "Circle": "wallCircle",
          "Triangle": "wallTriangle",
          "WallCollider": "collider"
        }
      ],
      "children": [
        {
          "id": "collider",
          "name": "Wall Collider",
          "tag": "Cube"
        },
        {
          "id": "wallCube",
          "name": "Cube"
        },
        {
          "id": "wallCircle",
          "name": "Circle",
          "active": false
        },
        {
          "id": "wallTriangle",
          "name": "Triangle",
          "active": false
        }
      ]
    }
  ]
}
)";

class ShapesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("project.json", R"({"scenes": ["scenes/game.json"]})");
    folder.write("scenes/game.json", R"({"objects": []})"
                                     "\n");
    folder.write("templates/Pieces.json", kPieces);
  }
  CommandRun author(const std::string& arguments) {
    return runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " shapes " + arguments + " --content " +
                      quoted(folder.path()) + " 2>&1");
  }
  std::string pieces() { return readText(fs::path(folder.path()) / "templates/Pieces.json"); }
  TempFolder folder{"shapes", "command"};
};

TEST_F(ShapesCommandTest, CheckNamesTheFirstPieceThatDoesNotFollowItsSettings) {
  const CommandRun run = author("--check");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, folder.file("templates/Pieces.json") +
                         ": object \"leftSide\", tag: is \"Cube\", its settings make it "
                         "\"Triangle\" (run fizzrun-author shapes)\n");
  EXPECT_EQ(pieces(), kPieces) << "a check changes nothing";
}

TEST_F(ShapesCommandTest, AppliesTheSettingsAndChangesNothingElse) {
  const CommandRun run = author("");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, folder.file("templates/Pieces.json") + ": 5 value(s) set\n");
  std::string want = kPieces;
  want = replaced(want, "\"name\": \"Left Side\",\n          \"tag\": \"Cube\"",
                  "\"name\": \"Left Side\",\n          \"tag\": \"Triangle\"");
  want = replaced(want, "\"picture\": \"cube\"", "\"picture\": \"triangle\"");
  want = replaced(want, "\"name\": \"Wall Collider\",\n          \"tag\": \"Cube\"",
                  "\"name\": \"Wall Collider\",\n          \"tag\": \"Triangle\"");
  // The cube cut-out had no active flag: it gets one, the triangle's is turned on.
  want =
      replaced(want, "\"name\": \"Cube\"\n", "\"name\": \"Cube\",\n          \"active\": false\n");
  want = replaced(want, "\"name\": \"Triangle\",\n          \"active\": false",
                  "\"name\": \"Triangle\",\n          \"active\": true");
  EXPECT_EQ(pieces(), want);
  // Now everything follows, and a second run has nothing to do.
  EXPECT_EQ(author("--check").status, 0);
  const CommandRun again = author("");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, folder.path() + ": every shape piece follows its settings\n");
  EXPECT_EQ(pieces(), want);
}

TEST(ShapesContent, TheGamesShapePiecesFollowTheirSettings) {
  const CommandRun run = runCommand(
      quoted(FIZZRUN_AUTHOR_BINARY) + " shapes --check --content " +
      quoted((fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path() / "content").string()) +
      " 2>&1");
  EXPECT_EQ(run.status, 0) << run.out;
}

}  // namespace
}  // namespace fizzrun_test

// Volumes, bodies and the layer matrix as content: loading them, the one-line errors of broken
// ones, and the game itself stepping them headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content_support.h"
#include "game_process.h"
#include "physics_support.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/platform_components.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A content folder written by the test, removed afterwards.
struct Folder : fizzrun_test::TempFolder {
  explicit Folder(const std::string& name) : TempFolder("physics", name) {}
};

// Takes raw member text and splices it in after the scenes list, adding the comma only when there
// is text, so the result parses either way. With no argument the project has no layerCollisions
// member at all, which is a different case from an empty meet list.
std::string project(const std::string& extra = "") {
  return R"({"scenes": ["scenes/track.json"])" + (extra.empty() ? "" : ", " + extra) + "}";
}

// A member without outer braces, ready for project(). Pairs may mix names and numbers: ["Wall",
// 11] is layer 11 with itself. "Default" is usable without being listed, because layer 0 carries
// that name until a project renames it. Ball with Wall, Gate with Wall and Ball with Ball are left
// out on purpose, and the cases below check those gaps.
const char* const kMatrix = R"("layerCollisions": {
  "layers": {"Ball": 9, "Gate": 10, "Wall": 11},
  "meet": [["Ball", "Gate"], ["Wall", 11], ["Default", "Default"]]
})";

// A gate and a ball inside it, and a wall: the scene the cases start from.
std::string track(const std::string& gateVolume = R"({"type": "BoxVolume", "center": [0, 1, 0],
      "size": [4, 2, 0.5], "isTrigger": true})",
                  const std::string& ballVolume = R"({"type": "SphereVolume", "radius": 0.25})") {
  // The gate's box spans x -2..2, y 0..2 and z -0.25..0.25, and the ball's centre (1, 1, 0.2) lies
  // within it. The wall stands only 0.2 from the ball's centre and inside the gate's box as well,
  // so it is the layer matrix, not distance, that keeps the wall from touching either. Moving any
  // of the three changes the touching counts expected below.
  return R"({"objects": [
  {"name": "Gate", "layer": 10, "components": [)" +
         gateVolume + R"(]},
  {"name": "Ball", "layer": 9, "transform": {"position": [1, 1, 0.2]}, "components": [)" +
         ballVolume + R"(, {"type": "KinematicBody", "isKinematic": false}]},
  {"name": "Wall", "layer": 11, "transform": {"position": [1, 1, 0]},
   "components": [{"type": "BoxVolume", "isTrigger": true}]}
]})";
}

using fizzrun_test::loadError;

// The layer matrix lives in physics(), which outlasts a single test, and loading content replaces
// it. Resetting it on both sides keeps one case's layers from leaking into the next, whatever
// order the tests run in.
struct PhysicsContentTest : ::testing::Test {
  void SetUp() override {
    // Runs again for each test in the same process, so registering the components has to stand
    // being repeated.
    registerPlatformComponents();
    physics().setLayerMatrix(LayerMatrix());
  }
  void TearDown() override { physics().setLayerMatrix(LayerMatrix()); }
};

TEST_F(PhysicsContentTest, ScenesAuthorVolumesAndBodiesThatThenPair) {
  Folder dir("authored");
  dir.write("project.json", project(kMatrix));
  dir.write("scenes/track.json", track());
  const ContentLoader content(dir.path());
  FrameLoop loop;
  // The loader's constructor has already handed the project's matrix to physics(). What remains is
  // to hook physics into the loop and give the scene its content before load() asks for the
  // objects.
  physics().install(loop);
  content.attach(loop.scene());
  loop.scene().load();

  const Object& gate = *loop.scene().find("Gate");
  const auto& box = *gate.getComponent<BoxVolume>();
  EXPECT_EQ(box.center, Vec3(0, 1, 0));
  EXPECT_EQ(box.size, Vec3(4, 2, 0.5f));
  EXPECT_TRUE(box.isTrigger);
  EXPECT_TRUE(box.enabled);
  const Object& ball = *loop.scene().find("Ball");
  EXPECT_EQ(ball.getComponent<SphereVolume>()->radius, 0.25f);
  EXPECT_FALSE(ball.getComponent<SphereVolume>()->isTrigger);
  EXPECT_FALSE(ball.getComponent<KinematicBody>()->isKinematic);

  // One frame is enough: the touching counts are worked out while stepping and are still 0
  // straight after loading.
  loop.runFrame(fizzrun_test::kFrame);
  EXPECT_EQ(box.touching, 1) << "the ball, not the wall: gates and walls do not meet";
  EXPECT_EQ(loop.scene().find("Wall")->getComponent<BoxVolume>()->touching, 0)
      << "balls and walls do not meet either";
  // What inspection lists: every setting and the state.
  const Json shown = box.type().schema->toJson(box);
  // The listing includes touching although a scene may not set it; the BoxTouchingIsState case
  // below shows it refused as a setting.
  EXPECT_EQ(shown, Json::parse(R"({"center": [0, 1, 0], "size": [4, 2, 0.5], "isTrigger": true,
                                   "enabled": true, "touching": 1})"));
}

TEST_F(PhysicsContentTest, TheProjectsMatrixNamesWhichLayersMeetAndWithoutItAllDo) {
  Folder dir("matrix");
  dir.write("project.json", project(kMatrix));
  dir.write("scenes/track.json", track());
  { const ContentLoader content(dir.path()); }
  // The loader is gone by now, so this also shows that the matrix does not depend on the loader
  // staying alive.
  const LayerMatrix& m = physics().layerMatrix();
  EXPECT_TRUE(m.meets(9, 10));
  // The pair is written once, as Ball then Gate, and must hold in both directions.
  EXPECT_TRUE(m.meets(10, 9));
  EXPECT_TRUE(m.meets(11, 11));
  EXPECT_TRUE(m.meets(0, 0));
  // A layer does not meet itself unless the list says so; 11 and 0 do only because their own pairs
  // are listed.
  EXPECT_FALSE(m.meets(9, 9));
  EXPECT_FALSE(m.meets(10, 11));
  EXPECT_FALSE(m.meets(0, 9));
  EXPECT_EQ(m.layerNamed("Gate"), 10);
  EXPECT_EQ(m.layerNamed("Default"), 0);
  EXPECT_EQ(m.layerNamed("Nope"), -1);
  EXPECT_EQ(m.nameOf(9), "Ball");

  // Loading a project without the member must replace the earlier matrix, not keep it, so pairs
  // refused a moment ago now meet.
  dir.write("project.json", project());
  { const ContentLoader content(dir.path()); }
  // ASSERT ends the test at the first wrong pair instead of reporting each of them.
  for (int a = 0; a < LayerMatrix::kLayers; ++a)
    for (int b = 0; b < LayerMatrix::kLayers; ++b)
      ASSERT_TRUE(physics().layerMatrix().meets(a, b)) << a << " " << b;
}

// Once layer 0 has another name, "Default" is free for a different layer. Without that renaming
// the same entry is an error, as DefaultNameTakenByLayerZero shows.
TEST_F(PhysicsContentTest, NamingLayerZeroTakesDefaultAway) {
  Folder dir("zero");
  dir.write("project.json",
            project(R"("layerCollisions": {"layers": {"Ground": 0, "Default": 3}, "meet": []})"));
  dir.write("scenes/track.json", track());
  { const ContentLoader content(dir.path()); }
  EXPECT_EQ(physics().layerMatrix().layerNamed("Ground"), 0);
  EXPECT_EQ(physics().layerMatrix().layerNamed("Default"), 3);
  EXPECT_FALSE(physics().layerMatrix().meets(0, 0)) << "an empty list: nothing meets";
}

// ---- broken content -------------------------------------------------------------------------

struct Broken {
  // Serves as both the test's suffix and its folder name, so it must be unique and made of letters
  // and digits.
  const char* name;
  const char* file;
  // Replaces the whole file, so it has to be complete JSON with just the one mistake in it.
  std::string text;
  const char* objectPath;  // "" when the error names no object
  // Dotted path, compared exactly together with the colon that follows it.
  const char* field;
  // Only a part of the message, looked for after the field, so the wording around it may change
  // freely.
  const char* problem;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// Takes only the value of layerCollisions, unlike project(), which wants the key too.
std::string withMatrix(const std::string& member) {
  return project(R"("layerCollisions": )" + member);
}

// Items in messages count from 0, so in [[0, 1], [2]] the bad pair is item 1. The sphere cases
// pass a plain valid box for the gate, leaving the ball as the only thing that can fail.
const Broken kBroken[] = {
    {"MatrixNotAnObject", "project.json", withMatrix("[]"), "", "layerCollisions",
     "expected {\"layers\""},
    {"MatrixUnknownMember", "project.json", withMatrix(R"({"meet": [], "pairs": []})"), "",
     "layerCollisions.pairs", "unknown member"},
    {"MatrixWithoutMeet", "project.json", withMatrix(R"({"layers": {"Ball": 9}})"), "",
     "layerCollisions.meet", "expected a list of layer pairs"},
    {"MeetItemNotAPair", "project.json", withMatrix(R"({"meet": [[0, 1], [2]]})"), "",
     "layerCollisions.meet", "item 1: expected [layer, layer], got [2]"},
    {"MeetUnknownLayerName", "project.json",
     withMatrix(R"({"layers": {"Ball": 9}, "meet": [["Ball", "Gate"]]})"), "",
     "layerCollisions.meet", "item 0: unknown layer \"Gate\""},
    {"MeetLayerOutOfRange", "project.json", withMatrix(R"({"meet": [[0, 32]]})"), "",
     "layerCollisions.meet", "item 0: expected a layer name or number 0..31, got 32"},
    {"MeetLayerNegative", "project.json", withMatrix(R"({"meet": [[-1, 0]]})"), "",
     "layerCollisions.meet", "item 0: expected a layer name or number 0..31, got -1"},
    {"MeetLayerFraction", "project.json", withMatrix(R"({"meet": [[1.5, 0]]})"), "",
     "layerCollisions.meet", "got 1.5"},
    {"LayersNotAnObject", "project.json", withMatrix(R"({"layers": ["Ball"], "meet": []})"), "",
     "layerCollisions.layers", "expected {\"Name\": layer number}"},
    {"LayerNumberOutOfRange", "project.json", withMatrix(R"({"layers": {"Ball": 40}, "meet": []})"),
     "", "layerCollisions.layers.Ball", "expected a layer number 0..31, got 40"},
    {"LayerNamedTwice", "project.json",
     withMatrix(R"({"layers": {"Ball": 9, "Crowd": 9}, "meet": []})"), "",
     "layerCollisions.layers.Crowd", "layer 9 is named \"Ball\" already"},
    {"DefaultNameTakenByLayerZero", "project.json",
     withMatrix(R"({"layers": {"Default": 4}, "meet": []})"), "", "layerCollisions.layers.Default",
     "the name is used twice"},
    {"LayerNameEmpty", "project.json", withMatrix(R"({"layers": {"": 4}, "meet": []})"), "",
     "layerCollisions.layers", "a layer name is empty"},
    {"BoxSizeTooShort", "scenes/track.json", track(R"({"type": "BoxVolume", "size": [1, 2]})"),
     "Gate", "BoxVolume.size", "expected [x, y, z]"},
    {"BoxUnknownSetting", "scenes/track.json", track(R"({"type": "BoxVolume", "extent": 1})"),
     "Gate", "BoxVolume.extent", "unknown setting"},
    {"BoxTouchingIsState", "scenes/track.json", track(R"({"type": "BoxVolume", "touching": 1})"),
     "Gate", "BoxVolume.touching", "unknown setting"},
    {"TriggerFlagGivenText", "scenes/track.json",
     track(R"({"type": "BoxVolume", "isTrigger": "yes"})"), "Gate", "BoxVolume.isTrigger",
     "expected true or false"},
    {"SphereRadiusGivenText", "scenes/track.json",
     track(R"({"type": "BoxVolume"})", R"({"type": "SphereVolume", "radius": "big"})"), "Ball",
     "SphereVolume.radius", "expected a number, got \"big\""},
    {"SphereEnabledGivenNumber", "scenes/track.json",
     track(R"({"type": "BoxVolume"})", R"({"type": "SphereVolume", "enabled": 1})"), "Ball",
     "SphereVolume.enabled", "expected true or false"},
};

class BrokenPhysicsContent : public PhysicsContentTest,
                             public ::testing::WithParamInterface<Broken> {};

// Loads a good folder, overwrites one file with the broken text and loads again, then checks the
// error's form, its place and its wording in turn.
TEST_P(BrokenPhysicsContent, StopsWithOneLineAndLeavesTheMatrixAsItWas) {
  const Broken& b = GetParam();
  Folder dir(b.name);
  dir.write("project.json", project(kMatrix));
  dir.write("scenes/track.json", track());
  // This load also puts kMatrix in place, which the last two checks expect to survive the failed
  // one.
  ASSERT_EQ(loadError(dir.path()), "") << "the base folder loads";
  dir.write(b.file, b.text);

  const std::string error = loadError(dir.path());
  ASSERT_NE(error, "") << "loads although broken";
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  std::string prefix = dir.file(b.file);
  if (*b.objectPath) prefix += std::string(": object \"") + b.objectPath + "\"";
  prefix += std::string(", ") + b.field + ": ";
  ASSERT_EQ(error.substr(0, prefix.size()), prefix) << error;
  EXPECT_NE(error.find(b.problem, prefix.size()), std::string::npos)
      << error << "\n  should say: " << b.problem;
  // The two checks work as a pair: a matrix where all layers meet fails the first, and one where
  // nothing meets fails the second.
  EXPECT_FALSE(physics().layerMatrix().meets(9, 9)) << "the matrix loaded before still holds";
  EXPECT_TRUE(physics().layerMatrix().meets(9, 10));
}

INSTANTIATE_TEST_SUITE_P(EachKind, BrokenPhysicsContent, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the game ---------------------------------------------------------------------------------

// The game headless on the folder's content, playing `script`.
fizzrun_test::ChildRun playScript(const Folder& dir, const std::string& script) {
  // Script and saves both go into the test's folder, so they are removed along with it.
  dir.write("run.fzs", script);
  return fizzrun_test::runGame({"--headless", "--content", dir.path(), "--script",
                                dir.file("run.fzs"), "--save-dir", dir.file("save")});
}

// The game runs as a child process with its own physics, so it must read the matrix from the
// project itself; nothing set in this process reaches it.
TEST_F(PhysicsContentTest, TheGameStepsTheVolumesHeadlessAndInspectShowsThem) {
  Folder dir("game");
  dir.write("project.json", project(kMatrix));
  dir.write("scenes/track.json", track());
  const fizzrun_test::ChildRun run = playScript(dir,
                                                "expect Gate.BoxVolume.touching 0\n"
                                                "frames 1\n"
                                                "expect Gate.BoxVolume.touching 1\n"
                                                "expect Ball.SphereVolume.touching 1\n"
                                                "inspect Ball\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // Standard output is parsed whole, so the game may print nothing there besides the inspected
  // object.
  const Json ball = Json::parse(run.out);
  // Guards the indexing below, which also relies on components keeping the order of the scene
  // file.
  ASSERT_EQ(ball["components"].size(), 2u) << run.out;
  // The scene gives only the radius; centre, isTrigger and enabled show their defaults. The ball
  // counts the gate too, so touching goes up on both sides of a pair, trigger or not.
  EXPECT_EQ(ball["components"][0], Json::parse(R"({"type": "SphereVolume", "center": [0, 0, 0],
      "radius": 0.25, "isTrigger": false, "enabled": true, "touching": 1})"));
  EXPECT_EQ(ball["components"][1], Json::parse(R"({"type": "KinematicBody",
      "isKinematic": false})"));
}

TEST_F(PhysicsContentTest, TheGameStopsOnABrokenMatrixWithOneLine) {
  Folder dir("game-broken");
  // No layers are named here, so "Ball" cannot be resolved.
  dir.write("project.json", withMatrix(R"({"meet": [["Ball", 0]]})"));
  dir.write("scenes/track.json", track());
  const fizzrun_test::ChildRun run = playScript(dir, "frames 1\n");
  EXPECT_EQ(run.status, 2);
  // The message is matched through its line end, so nothing may follow the problem on that line.
  EXPECT_NE(run.err.find(dir.file("project.json") +
                         ", layerCollisions.meet: item 0: unknown layer \"Ball\"\n"),
            std::string::npos)
      << run.err;
}

}  // namespace

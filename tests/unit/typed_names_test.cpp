// The names that tie content to code: routines and calls named after their member functions,
// component types after their classes, tags and layers from the game's tables. A misspelt name in
// code does not build; one in content stops the load with one line; and no game code passes such
// a name as a bare text, which nothing would check.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "content_support.h"
#include "data/tags.h"
#include "game/game_components.h"
#include "loop_support.h"
#include "platform/content/component_registry.h"
#include "platform/core/code_names.h"
#include "platform/scene/time.h"
#include "run/camera_behavior.h"
#include "run/player_behavior.h"

namespace fizzrun_test {
namespace {

namespace fs = std::filesystem;

// Both members leave a count behind, so the test can tell whether a routine or a call ran, and how
// often.
struct Worker : platform::Component {
  // Never ends by itself, so a count that stands still means the routine was stopped. It writes
  // through the caller's pointer, which must stay valid for as long as the routine can resume.
  platform::Routine Count(int* ticks) {
    for (;;) {
      ++*ticks;
      co_await platform::nextFrame();
    }
  }
  void Ring() { ++rings; }
  int rings = 0;
};

// Checked while compiling: the derived name is the bare member or class name, without namespaces
// or the enclosing class. Worker shows that an unnamed namespace is left out as well.
static_assert(platform::memberName<&Worker::Count>() == "Count");
static_assert(platform::memberName<&fizzrun::PlayerBehavior::NextLevel>() == "NextLevel");
static_assert(platform::typeName<fizzrun::CameraBehavior>() == "CameraBehavior");
static_assert(platform::typeName<Worker>() == "Worker");

TEST(TypedNames, ARoutineAndACallRunUnderTheirFunctionsNames) {
  platform::FrameLoop loop;
  Worker& w = loop.scene().createObject("worker").addComponent<Worker>();
  int ticks = 0;
  // The template argument supplies the name, and &ticks goes on to Count as its argument. Count
  // runs up to its first co_await inside this call, so ticks is 1 before any frame.
  w.startRoutine<&Worker::Count>(&ticks);
  EXPECT_EQ(ticks, 1) << "the first part runs at once";
  // Asked by text and by member function, the answer must agree, since content can only use the
  // text.
  EXPECT_TRUE(w.isRoutineRunning("Count"));
  EXPECT_TRUE(w.isRoutineRunning<&Worker::Count>());
  runFrames(loop, 2);
  w.stopRoutine<&Worker::Count>();
  // Read after the stop, so a single further resume in the next two frames would show as a
  // difference.
  const int stoppedAt = ticks;
  runFrames(loop, 2);
  EXPECT_EQ(ticks, stoppedAt);
  EXPECT_FALSE(w.isRoutineRunning("Count"));

  w.scheduleCall<&Worker::Ring>(0.05f);
  EXPECT_TRUE(w.isCallScheduled("Ring"));
  runFrames(loop, 4);
  EXPECT_EQ(w.rings, 1);
  // Cancelled before any frame runs. The count stays at 1 from the first call, so a call that
  // survived the cancel would make it 2.
  w.scheduleCall<&Worker::Ring>(0.05f);
  w.cancelCall<&Worker::Ring>();
  EXPECT_FALSE(w.isCallScheduled<&Worker::Ring>());
  runFrames(loop, 4);
  EXPECT_EQ(w.rings, 1);
}

TEST(TypedNames, EveryGameTypeIsRegisteredUnderItsClassName) {
  // Each test that needs the game's tables registers them itself, so it can run alone. Several do
  // so in one program, so repeated registration has to be harmless.
  fizzrun::registerGameComponents();
  const platform::ComponentRegistry& r = platform::componentRegistry();
  const platform::ComponentType* camera = r.find("CameraBehavior");
  ASSERT_NE(camera, nullptr);
  // Compares addresses: looking up by name and by class must reach the same descriptor, not two
  // equal ones.
  EXPECT_EQ(camera, &platform::componentTypeOf<fizzrun::CameraBehavior>());
  // These spellings are the names the lookup has to match, so tidying one here would ask for a
  // different name.
  for (const char* name : {"slotgenertator", "csLightControl", "LevelBehvaior", "SDKManager"})
    EXPECT_NE(r.find(name), nullptr) << name;
}

// A level with one object of each given tag.
std::string sceneTagged(std::initializer_list<std::string_view> tags) {
  std::string objects;
  int i = 0;
  for (std::string_view tag : tags) {
    // A comma goes before each object but the first, as JSON allows none after the last.
    if (i) objects += ", ";
    // Tags "A" and "B" become objects o0 and o1 in that order. The tag is inserted unescaped, so
    // it must hold no quote or backslash.
    objects += R"({"name": "o)" + std::to_string(i++) + R"(", "tag": ")" + std::string(tag) + "\"}";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST(TypedNames, ContentTagsComeFromTheGamesTable) {
  fizzrun::registerGameComponents();
  TempFolder dir("names", "tags");
  dir.write("project.json", R"({"scenes": ["scenes/s.json"]})");
  dir.write("scenes/s.json", sceneTagged({fizzrun::tags::Free, fizzrun::tags::HardLoad,
                                          fizzrun::tags::Triangle, "MainCamera", "Untagged"}));
  EXPECT_EQ(loadError(dir.path()), "");
  // Matching is exact: other case, a trailing space and even an empty tag are refused.
  for (const char* misspelt : {"Free", "HARD_LOAD", "free ", "Plyer", ""}) {
    SCOPED_TRACE(misspelt);
    // The first object's tag is valid, so the error must name the second, o1.
    dir.write("scenes/s.json", sceneTagged({fizzrun::tags::Player, misspelt}));
    EXPECT_EQ(loadError(dir.path()),
              dir.file("scenes/s.json") + ": object \"o1\", tag: unknown tag \"" +
                  std::string(misspelt) + "\"");
  }
}

TEST(TypedNames, TheMatrixNamesTheGamesLayersAtTheGamesNumbers) {
  fizzrun::registerGameComponents();
  TempFolder dir("names", "layers");
  dir.write("scenes/s.json", R"({"objects": [{"name": "o", "layer": 10}]})");
  // Only the project file changes between cases; the scene with its object on layer 10 stays as
  // written above.
  const auto project = [&](const std::string& layers) {
    dir.write("project.json", R"({"scenes": ["scenes/s.json"], "layerCollisions": {"layers": )" +
                                  layers + R"(, "meet": []}})");
  };
  // Layers of other names are the content's own.
  for (const char* good : {R"({"Crowd": 10, "Jump": 11})", R"({"Ball": 9, "Gate": 10})",
                           R"({"Player": 8, "Pieces": 9, "Crowd": 10, "Jump": 11, "Cutter": 12,
                               "Fizz": 13, "Goal": 14})"}) {
    project(good);
    EXPECT_EQ(loadError(dir.path()), "") << good;
  }
  project(R"({"Jump": 11, "Crowd": 15})");
  EXPECT_EQ(loadError(dir.path()),
            dir.file("project.json") +
                ", layerCollisions.layers.Crowd: the game's layer Crowd is 10, not 15");
  // Ball may take number 9 because the game has no layer of that name; only Goal is at odds with
  // the game's table.
  project(R"({"Ball": 9, "Goal": 20})");
  EXPECT_EQ(loadError(dir.path()),
            dir.file("project.json") +
                ", layerCollisions.layers.Goal: the game's layer Goal is 14, not 20");
}

// The calls that take a name tied to content, written with a bare text.
constexpr std::array<std::string_view, 14> kNamedByText = {
    "startRoutine(\"", "stopRoutine(\"",  "isRoutineRunning(\"", "scheduleCall(\"",
    "cancelCall(\"",   "isCallScheduled(\"", "setTag(\"",          "compareTag(\"",
    "findWithTag(\"",  "findAllWithTag(\"", "tag() == \"",        "tag() != \"",
    ">(\"",            "[\"tag\"] = \""};

TEST(TypedNames, GameCodeNamesNoRoutineCallTagOrTypeByABareText) {
  // Goes up two levels from the fixtures folder. The path must not end in a slash, or the first
  // step would only remove that slash.
  const fs::path root = fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path();
  int files = 0;
  for (const char* top : {"src", "apps"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const fs::path relative = fs::relative(entry.path(), root);
      // The platform serves names of any kind; the game's own names come from the tables.
      if (relative.string().starts_with("src/platform/")) continue;
      // Counted after the platform's files are skipped, so the check at the end is about game code
      // only.
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      // Lines are searched as raw text, so a match inside a comment fails too.
      for (int number = 1; std::getline(in, line); ++number)
        for (std::string_view call : kNamedByText)
          EXPECT_EQ(line.find(call), std::string::npos)
              << relative.string() << ":" << number << " names by a bare text: " << line;
    }
  }
  // Without this, a walk that matched no files would pass, having checked nothing.
  EXPECT_GT(files, 50) << "the walk found the sources";
}

}  // namespace
}  // namespace fizzrun_test

// Content folders: loading, building, references, control bindings, the one-line errors of broken
// content, and writing content back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content_support.h"
#include "data/game_data_types.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_document.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/control_binding.h"
#include "platform/content/template.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "vector_support.h"

using namespace platform;
using fizzrun_test::expectVec;
using fizzrun::GameDataTypes::GameState;
namespace fs = std::filesystem;

namespace {

// Receives the calls of control bindings and records them in order.
struct TestTarget : Component {
  // Content may give this by enum name or by number. The good folder stores 3, which loads as
  // Gameplay.
  GameState resting = GameState::None;
  float volume = 1.0f;
  int hits = 0;  // state: shown, never authored
  // Not passed to the schema, so content can't set it. Tests compare the whole vector, which
  // checks operation, argument and order in one go.
  std::vector<std::string> calls;

  // The quoted names are what content files write and what error lines print, as in
  // "TestTarget.hits". Renaming one breaks the fixtures and the expected errors below.
  static void describe(Schema<TestTarget>& s) {
    s.setting("resting", &TestTarget::resting);
    s.setting("volume", &TestTarget::volume);
    // Registered as state rather than as a setting, so a file that authors "hits" is refused as an
    // unknown setting. The StateIsNotASetting case relies on this.
    s.state("hits", &TestTarget::hits);
    s.operation("Ping", &TestTarget::Ping);
    s.operation("Add", &TestTarget::Add);
    s.operation("Enter", &TestTarget::Enter);
    s.operation("Say", &TestTarget::Say);
  }
  // The one operation without an argument, and the only one that counts in hits. Five bindings
  // that include a single Ping therefore leave hits at 1.
  void Ping() {
    ++hits;
    calls.push_back("Ping");
  }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  // Logs the enum's name whichever way the argument was stored: a binding that stores 1 still logs
  // "Enter MainMenu".
  void Enter(GameState state) {
    calls.push_back("Enter " + std::string(platform::enumName(state)));
  }
  void Say(std::string text) { calls.push_back("Say " + text); }
};

// One setting of every kind content can hold.
struct TestMover : Component {
  // The initial values matter to the tests: a setting missing from the file keeps the value given
  // here.
  float speed = 1.0f;
  int lanes = 3;
  bool boost = false;
  std::string label;
  GameState startState = GameState::None;
  Vec3 offset{0.0f, 0.0f, 0.0f};
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<int> steps;
  // The length is part of the type, so content must list exactly three values. [true] alone is
  // refused with "expected a list of 3".
  std::array<bool, 3> flags{};
  // The next three fields are all authored as an object id from the same file, but resolve to
  // different things: the object itself, its node, or its TestTarget component. The last one also
  // fails when the object exists but lacks that component.
  ObjectRef follow;
  NodeRef anchor;
  Ref<TestTarget> target;
  // Authored as a template's name, not an object id, so it can refer outside the scene file. An
  // unknown name is a load error.
  AssetRef<Template> spawn;
  // A list of calls, each naming a target id, a component type, an operation and, where the
  // operation takes one, an argument. invokeAll runs them in file order.
  std::vector<ControlBinding> onFinish;

  static void describe(Schema<TestMover>& s) {
    s.setting("speed", &TestMover::speed);
    s.setting("lanes", &TestMover::lanes);
    s.setting("boost", &TestMover::boost);
    s.setting("label", &TestMover::label);
    s.setting("startState", &TestMover::startState);
    s.setting("offset", &TestMover::offset);
    s.setting("tint", &TestMover::tint);
    s.setting("steps", &TestMover::steps);
    s.setting("flags", &TestMover::flags);
    s.setting("follow", &TestMover::follow);
    s.setting("anchor", &TestMover::anchor);
    s.setting("target", &TestMover::target);
    s.setting("spawn", &TestMover::spawn);
    s.setting("onFinish", &TestMover::onFinish);
  }
};

// One log for the whole process, filled by TestEarly and TestLate. It keeps its entries from test
// to test, so clear it right before the frame being measured.
std::vector<std::string>& stepLog() {
  static std::vector<std::string> log;
  return log;
}
// This type and TestLate have no settings. Their only effect is the word each adds to stepLog,
// which shows the order in which the scene stepped them.
struct TestEarly : Component {
  void onStep() override { stepLog().push_back("early"); }
};
struct TestLate : Component {
  void onStep() override { stepLog().push_back("late"); }
};

// Must run before any folder is loaded, because a component type that isn't registered is a
// content error. The fixture's SetUp calls it before each test.
void registerTestComponents() {
  // A function-local static is initialised on the first call only, so the types are added once per
  // process however many tests run.
  static const bool once = [] {
    ComponentRegistry& r = componentRegistry();
    r.add<TestTarget>("TestTarget");
    r.add<TestMover>("TestMover");
    r.add<TestEarly>("TestEarly");
    r.add<TestLate>("TestLate");
    return true;
  }();
  (void)once;
}

// Tests only read this folder. Anything that has to write content uses a TempContent, so the
// fixture stays the same for the tests that follow.
const std::string kGood = std::string(FIZZRUN_TEST_FIXTURES) + "/content/good";

// Opened in binary so that line endings arrive untranslated, since the result is compared byte for
// byte with what a ContentDocument produces. A file that can't be opened reads as an empty text.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Line breaks are dropped, and a final newline adds no empty last line: "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// What changed between two texts: the lines between their common head and common tail.
struct Change {
  std::vector<std::string> removed, added;
};
// Finds one block of difference rather than a minimal diff. For a, b, c against a, x, c the head
// is 1 and the tail is 1, leaving b removed and x added. Two edits far apart would come out as one
// block that includes the equal lines between them.
Change changedLines(const std::string& before, const std::string& after) {
  const auto a = lines(before), b = lines(after);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  // The tail may only use lines the head has not taken, otherwise repeated lines would be counted
  // twice. For a against a, a the head takes 1, no line of the first text is left, the tail stays
  // 0 and the result is one added a.
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  Change c;
  // Head plus tail never exceeds either line count, so both ranges are valid and may be empty. The
  // casts match the signed offsets that iterators use.
  c.removed.assign(a.begin() + static_cast<long>(head), a.end() - static_cast<long>(tail));
  c.added.assign(b.begin() + static_cast<long>(head), b.end() - static_cast<long>(tail));
  return c;
}

// A content folder written by the test, removed afterwards.
struct TempContent : fizzrun_test::TempFolder {
  // The name tells the folders of different tests apart. BrokenContent passes its case name here.
  explicit TempContent(const std::string& name) : TempFolder("content", name) {}
};

// The folder broken cases start from: it loads cleanly as it is.
const char* const kBaseProject = R"({"scenes": ["scenes/level.json"]})";
// The id "core" exists only in this file. The ReferenceIntoAnotherFile case names it from the
// scene to show that ids don't reach across files.
const char* const kBaseTemplate = R"({"objects": [
  {"id": "puff", "name": "Puff", "children": [
    {"id": "core", "name": "Core", "components": [{"type": "TestTarget"}]}
  ]}
]})";
// Pastes the given JSON into the component list of the object at Track/Gate, the path most broken
// cases expect in their error. The ids "target" and "anchor" are there to refer to: the first has
// a TestTarget, the second has no components, which the missing-component cases need.
std::string sceneWithGate(const std::string& components) {
  return R"({"objects": [
  {"id": "track", "name": "Track", "children": [
    {"id": "gate", "name": "Gate", "components": [)" +
         components + R"(]}
  ]},
  {"id": "target", "name": "Target", "components": [{"type": "TestTarget"}]},
  {"id": "anchor", "name": "Anchor"}
]})";
}
// The argument is one or more JSON members without braces, such as "lanes": 2.5. It can't be
// empty, because a comma already stands before it.
std::string moverWith(const std::string& settings) {
  return sceneWithGate(R"({"type": "TestMover", )" + settings + "}");
}
// Wraps the text as the items of the onFinish list, so the argument is a complete JSON object with
// its braces. With a single call, errors about it can speak of item 0.
std::string binding(const std::string& members) {
  return moverWith(R"("onFinish": [)" + members + "]");
}

// Writes a complete folder that loads. A broken case then replaces one of these files, so the
// error can only come from that replacement. The project sets no execution order.
void writeBase(const TempContent& dir) {
  dir.write("project.json", kBaseProject);
  dir.write("templates/Puff.json", kBaseTemplate);
  dir.write("scenes/level.json", sceneWithGate(R"({"type": "TestMover", "target": "target"})"));
}

using fizzrun_test::loadError;

// A loaded folder and its built scene 0.
struct Loaded {
  // The folder is read while content is being constructed, so a broken one throws ContentError
  // before any scene exists. Attaching has to come before load(), which builds the objects from
  // the attached content.
  explicit Loaded(const std::string& dir) : content(dir) {
    content.attach(loop.scene());
    loop.scene().load();
  }
  template <class T>
  T& component(std::string_view path) {
    // Throws instead of returning null, so a wrong path fails the test with that path in the
    // message rather than crashing at the caller. The reference is good only until the object is
    // destroyed or the scene is rebuilt.
    Object* o = loop.scene().find(path);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) throw std::logic_error("no such component at " + std::string(path));
    return *c;
  }
  // Declared before loop on purpose: members are destroyed in reverse order, so the scene goes
  // away while the content it was attached to still exists.
  ContentLoader content;
  FrameLoop loop;
};

class ContentTest : public ::testing::Test {
 protected:
  // Derived fixtures inherit this, so the parameterised cases get their component types registered
  // too.
  void SetUp() override { registerTestComponents(); }
};

TEST_F(ContentTest, GoodFolderBuildsItsObjectsWithEverySettingInPlace) {
  Loaded game(kGood);
  Scene& scene = game.loop.scene();
  ASSERT_EQ(game.content.sceneCount(), 1);

  Object* moverObject = scene.find("Track/Mover");
  ASSERT_NE(moverObject, nullptr);
  EXPECT_EQ(moverObject->contentId(), "mover");
  EXPECT_EQ(moverObject->tag(), "Player");
  EXPECT_EQ(moverObject->layer(), 3);
  expectVec(moverObject->node().localPosition(), {1, 2, 3});
  expectVec(moverObject->node().localScale(), {2, 2, 2});
  // A quaternion and its negation are the same rotation, so the parts can't be compared directly.
  // The absolute dot product of two unit quaternions is 1 exactly when they turn the same way.
  EXPECT_NEAR(std::abs(glm::dot(moverObject->node().localRotation(), eulerDegrees(0, 90, 0))), 1.0f,
              1e-5f);

  const TestMover& m = game.component<TestMover>("Track/Mover");
  EXPECT_FLOAT_EQ(m.speed, 2.5f);
  EXPECT_EQ(m.lanes, 4);
  EXPECT_TRUE(m.boost);
  EXPECT_EQ(m.label, "fizzy pop");
  EXPECT_EQ(m.startState, GameState::Gameplay);
  expectVec(m.offset, {0.5f, -1.0f, 2.0f});
  EXPECT_EQ(m.tint, Color(1.0f, 0.5f, 0.25f, 1.0f)) << "a colour without alpha is opaque";
  EXPECT_EQ(m.steps, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(m.flags, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(m.spawn.get(), assets().find<Template>("Puff"));
  // The comparison above would also hold if both sides were null, so this makes sure that the
  // template was really found.
  EXPECT_NE(m.spawn.get(), nullptr);

  // An enum authored by its number.
  EXPECT_EQ(game.component<TestTarget>("Target").resting, GameState::Gameplay);
  // A setting the file leaves out keeps the component's default.
  EXPECT_FLOAT_EQ(game.component<TestTarget>("Target").volume, 1.0f);
}

// The mover's references point at objects that appear later in the file, so ids can only be
// resolved once the objects of the whole file are known.
TEST_F(ContentTest, ReferencesResolveToObjectsOfTheSameFileInEitherDirection) {
  Loaded game(kGood);
  Scene& scene = game.loop.scene();
  const TestMover& m = game.component<TestMover>("Track/Mover");

  // Target and Anchor come after the mover in the file.
  EXPECT_EQ(m.follow.get(), scene.find("Target"));
  ASSERT_TRUE(m.anchor);
  EXPECT_EQ(&m.anchor->object(), scene.find("Anchor"));
  expectVec(m.anchor->position(), {0, 0, 10});
  // Compares addresses: the reference must be the very component in the scene, not an equal one.
  EXPECT_EQ(m.target.get(), &game.component<TestTarget>("Target"));
}

// Builds the same template twice and checks that ids are resolved anew for each copy. References
// shared between copies would make one instance act on the other's core.
TEST_F(ContentTest, ReferencesInsideATemplatePointIntoTheirOwnInstance) {
  Loaded game(kGood);
  Scene& scene = game.loop.scene();
  const Template* puff = game.component<TestMover>("Track/Mover").spawn.get();
  ASSERT_NE(puff, nullptr);

  Object& first = scene.instantiate(*puff, Vec3(0, 0, 0), kIdentity);
  Object& second = scene.instantiate(*puff, Vec3(5, 0, 0), kIdentity);
  for (Object* instance : {&first, &second}) {
    ASSERT_EQ(instance->node().children().size(), 1u);
    Object& core = instance->node().children()[0]->object();
    const TestMover* m = instance->getComponent<TestMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->label, "puff");
    EXPECT_EQ(m->follow.get(), &core);
    ASSERT_TRUE(m->anchor);
    EXPECT_EQ(&m->anchor->object(), &core);
    EXPECT_EQ(m->target.get(), core.getComponent<TestTarget>());

    // Run for each instance in turn. If both bindings reached the same core, one of the two cores
    // would end up with no call or with a call from the wrong instance, and the check below would
    // fail.
    invokeAll(m->onFinish);
    EXPECT_EQ(core.getComponent<TestTarget>()->calls, (std::vector<std::string>{"Ping"}))
        << "each instance's binding calls its own core, once";
  }
  // The core sits at (0, 1, 0) in its root, so the copy placed at (5, 0, 0) has it at (5, 1, 0).
  // This shows that the position passed to instantiate carries over to children.
  expectVec(second.node().children()[0]->position(), {5, 1, 0});
}

TEST_F(ContentTest, ControlBindingsInvokeTheirOperationWithTheirArgument) {
  Loaded game(kGood);
  const TestMover& m = game.component<TestMover>("Track/Mover");
  TestTarget& target = game.component<TestTarget>("Target");
  // Fixes the count first, so a binding dropped while loading shows up here and not as a confusing
  // difference in the log.
  ASSERT_EQ(m.onFinish.size(), 5u);

  invokeAll(m.onFinish);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"Ping", "Add 5", "Enter LevelClear",
                                                    "Enter MainMenu", "Say pop"}));
  EXPECT_EQ(target.hits, 1);

  // A binding whose target is gone does nothing.
  game.loop.scene().destroyNow(*game.loop.scene().find("Target"));
  // Passes by not crashing. The bindings belong to the mover, which is still alive, but the local
  // reference named target now dangles and must not be used after the destroy.
  for (const ControlBinding& b : m.onFinish) b.invoke();
}

// The execution order is kept on the component type, which all scenes share, and loading a folder
// sets it. The test loads two folders in a row to show that the second doesn't inherit the numbers
// of the first.
TEST_F(ContentTest, ExecutionOrderFromTheProjectOrdersTheSteps) {
  {
    // The inner block destroys this game before the second folder is loaded, so only one scene
    // with these types exists at a time.
    Loaded game(kGood);
    EXPECT_EQ(componentTypeOf<TestLate>().executionOrder, 20);
    EXPECT_EQ(componentTypeOf<TestEarly>().executionOrder, -20);
    stepLog().clear();
    // One frame of a sixtieth of a second is expected to step each component exactly once, hence
    // the two entries in the log.
    game.loop.runFrame(1.0f / 60.0f);
    // Late is first in the file; its order puts it after Early.
    EXPECT_EQ(stepLog(), (std::vector<std::string>{"early", "late"}));
  }

  // A folder without the table runs every type at 0 again: creation order decides.
  TempContent dir("order-reset");
  dir.write("project.json", kBaseProject);
  dir.write("scenes/level.json", R"({"objects": [
    {"name": "Late", "components": [{"type": "TestLate"}]},
    {"name": "Early", "components": [{"type": "TestEarly"}]}
  ]})");
  Loaded game(dir.path());
  // Still 20 here would mean that the order from the good folder had leaked into a folder that
  // never mentions it.
  EXPECT_EQ(componentTypeOf<TestLate>().executionOrder, 0);
  EXPECT_EQ(componentTypeOf<TestEarly>().executionOrder, 0);
  stepLog().clear();
  game.loop.runFrame(1.0f / 60.0f);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"late", "early"}));
}

// ---- Broken content -------------------------------------------------------------------------

struct Broken {
  // Serves as the test's name as well as the temporary folder's, so it must be unique and hold
  // only letters, digits and underscores, as GoogleTest requires of parameter names.
  const char* name;
  const char* file;  // the file the case writes over the base folder
  // The complete new contents of the file, not a patch to it.
  std::string text;
  const char* objectPath;       // "" when the error names no object
  const char* field;            // "" when the error names no field
  const char* problem;          // part of what follows
  // Needed when the fault lies in one file but shows in another. In SceneFileMissing the project
  // file is replaced, while the error names the scene file it points to.
  const char* named = nullptr;  // the file the error names, when not `file`
};

// GoogleTest finds this by argument lookup and uses it when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// Each row holds a single mistake, so the expected place and problem are unambiguous.
// UnknownSetting, for instance, must give the path of scenes/level.json, then object "Track/Gate",
// then TestMover.sped, then a text with "unknown setting". The rows using 18446744073709551615,
// the largest unsigned 64-bit number, make sure that a value too big for an int is refused and not
// wrapped to -1.
const Broken kBroken[] = {
    {"UnknownComponentType", "scenes/level.json", sceneWithGate(R"({"type": "TestNope"})"),
     "Track/Gate", "TestNope", "unknown component type"},
    {"ComponentWithoutType", "scenes/level.json", sceneWithGate(R"({"speed": 1})"), "Track/Gate",
     "components", "needs a \"type\""},
    {"UnknownSetting", "scenes/level.json", moverWith(R"("sped": 2)"), "Track/Gate",
     "TestMover.sped", "unknown setting"},
    {"StateIsNotASetting", "scenes/level.json",
     sceneWithGate(R"({"type": "TestTarget", "hits": 2})"), "Track/Gate", "TestTarget.hits",
     "unknown setting"},
    {"FloatGivenText", "scenes/level.json", moverWith(R"("speed": "fast")"), "Track/Gate",
     "TestMover.speed", "expected a number, got \"fast\""},
    {"IntGivenFraction", "scenes/level.json", moverWith(R"("lanes": 2.5)"), "Track/Gate",
     "TestMover.lanes", "expected an integer, got 2.5"},
    {"IntTooLarge", "scenes/level.json", moverWith(R"("lanes": 18446744073709551615)"),
     "Track/Gate", "TestMover.lanes", "expected a 32-bit integer"},
    {"BoolGivenText", "scenes/level.json", moverWith(R"("boost": "yes")"), "Track/Gate",
     "TestMover.boost", "expected true or false"},
    {"TextGivenNumber", "scenes/level.json", moverWith(R"("label": 5)"), "Track/Gate",
     "TestMover.label", "expected a text"},
    {"EnumUnknownName", "scenes/level.json", moverWith(R"("startState": "Flying")"), "Track/Gate",
     "TestMover.startState", "expected one of None MainMenu"},
    {"EnumNumberOutOfRange", "scenes/level.json", moverWith(R"("startState": 11)"), "Track/Gate",
     "TestMover.startState", "expected one of None"},
    {"VectorTooShort", "scenes/level.json", moverWith(R"("offset": [1, 2])"), "Track/Gate",
     "TestMover.offset", "expected [x, y, z]"},
    {"ColorWithTwoParts", "scenes/level.json", moverWith(R"("tint": [1, 0])"), "Track/Gate",
     "TestMover.tint", "expected [r, g, b] or [r, g, b, a]"},
    {"ListItemMistyped", "scenes/level.json", moverWith(R"("steps": [1, "x"])"), "Track/Gate",
     "TestMover.steps", "item 1: expected an integer"},
    {"FixedArrayWrongLength", "scenes/level.json", moverWith(R"("flags": [true])"), "Track/Gate",
     "TestMover.flags", "expected a list of 3"},
    {"DanglingObjectRef", "scenes/level.json", moverWith(R"("follow": "ghost")"), "Track/Gate",
     "TestMover.follow", "no object with id \"ghost\" in this file"},
    {"DanglingNodeRef", "scenes/level.json", moverWith(R"("anchor": "ghost")"), "Track/Gate",
     "TestMover.anchor", "no object with id \"ghost\""},
    {"ReferenceIntoAnotherFile", "scenes/level.json", moverWith(R"("follow": "core")"),
     "Track/Gate", "TestMover.follow", "no object with id \"core\" in this file"},
    {"ReferenceNotAnId", "scenes/level.json", moverWith(R"("follow": 7)"), "Track/Gate",
     "TestMover.follow", "expected an object id or null"},
    {"RefToObjectWithoutThatComponent", "scenes/level.json", moverWith(R"("target": "anchor")"),
     "Track/Gate", "TestMover.target", "object \"anchor\" has no TestTarget component"},
    {"UnknownTemplate", "scenes/level.json", moverWith(R"("spawn": "Nope")"), "Track/Gate",
     "TestMover.spawn", "unknown template \"Nope\""},
    {"BindingUnknownOperation", "scenes/level.json",
     binding(R"({"target": "target", "component": "TestTarget", "operation": "Jump"})"),
     "Track/Gate", "TestMover.onFinish", "item 0: unknown operation TestTarget.Jump"},
    {"BindingUnknownComponentType", "scenes/level.json",
     binding(R"({"target": "target", "component": "TestNope", "operation": "Ping"})"), "Track/Gate",
     "TestMover.onFinish", "unknown component type \"TestNope\" in a call"},
    {"BindingTargetLacksComponent", "scenes/level.json",
     binding(R"({"target": "anchor", "component": "TestTarget", "operation": "Ping"})"),
     "Track/Gate", "TestMover.onFinish", "object \"anchor\" has no TestTarget component"},
    {"BindingDanglingTarget", "scenes/level.json",
     binding(R"({"target": "ghost", "component": "TestTarget", "operation": "Ping"})"),
     "Track/Gate", "TestMover.onFinish", "no object with id \"ghost\""},
    {"BindingWithoutTarget", "scenes/level.json",
     binding(R"({"target": null, "component": "TestTarget", "operation": "Ping"})"), "Track/Gate",
     "TestMover.onFinish", "a call needs a target"},
    {"BindingUnknownMember", "scenes/level.json",
     binding(R"({"target": "target", "component": "TestTarget", "operation": "Ping", "arg": 1})"),
     "Track/Gate", "TestMover.onFinish", "unknown member \"arg\" of a call"},
    {"ArgumentToOperationWithoutOne", "scenes/level.json",
     binding(
         R"({"target": "target", "component": "TestTarget", "operation": "Ping", "argument": 1})"),
     "Track/Gate", "TestMover.onFinish", "TestTarget.Ping: expected no argument, got 1"},
    {"IntArgumentGivenText", "scenes/level.json",
     binding(
         R"({"target": "target", "component": "TestTarget", "operation": "Add", "argument": "five"})"),
     "Track/Gate", "TestMover.onFinish", "TestTarget.Add: expected an integer, got \"five\""},
    {"IntArgumentMissing", "scenes/level.json",
     binding(R"({"target": "target", "component": "TestTarget", "operation": "Add"})"),
     "Track/Gate", "TestMover.onFinish", "TestTarget.Add: expected an integer, got null"},
    {"EnumArgumentUnknownName", "scenes/level.json",
     binding(
         R"({"target": "target", "component": "TestTarget", "operation": "Enter", "argument": "Flying"})"),
     "Track/Gate", "TestMover.onFinish", "TestTarget.Enter: expected an enum name"},
    {"TextArgumentGivenNumber", "scenes/level.json",
     binding(
         R"({"target": "target", "component": "TestTarget", "operation": "Say", "argument": 5})"),
     "Track/Gate", "TestMover.onFinish", "TestTarget.Say: expected a text, got 5"},
    {"InvalidJson", "scenes/level.json",
     "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": }\n]}", "", "",
     "not valid JSON: parse error at line 3"},
    {"NotAnObjectsFile", "scenes/level.json", R"([1, 2])", "", "objects",
     "expected a top-level {\"objects\": [...]}"},
    {"ObjectWithoutName", "scenes/level.json", R"({"objects": [{"id": "a"}]})", "", "name",
     "every object needs a name"},
    {"UnknownObjectMember", "scenes/level.json", R"({"objects": [{"name": "A", "colour": 1}]})",
     "A", "colour", "unknown member of an object"},
    {"DuplicateId", "scenes/level.json", R"({"objects": [
       {"id": "gate", "name": "Gate"},
       {"name": "Track", "children": [{"id": "gate", "name": "Gate 2"}]}
     ]})",
     "Track/Gate 2", "id", "id \"gate\" is used twice"},
    {"LayerAboveRange", "scenes/level.json", R"({"objects": [{"name": "A", "layer": 32}]})", "A",
     "layer", "expected an integer 0..31"},
    {"LayerBelowRange", "scenes/level.json", R"({"objects": [{"name": "A", "layer": -1}]})", "A",
     "layer", "expected an integer 0..31"},
    {"TransformUnknownMember", "scenes/level.json",
     R"({"objects": [{"name": "A", "transform": {"spin": [0, 0, 0]}}]})", "A", "transform.spin",
     "unknown member"},
    {"TransformMistyped", "scenes/level.json",
     R"({"objects": [{"name": "A", "transform": {"position": [0, 0]}}]})", "A",
     "transform.position", "expected [x, y, z]"},
    {"ErrorInsideTemplate", "templates/Puff.json", R"({"objects": [
       {"id": "puff", "name": "Puff", "children": [
         {"id": "core", "name": "Core", "components": [{"type": "TestTarget", "loud": true}]}
       ]}
     ]})",
     "Puff/Core", "TestTarget.loud", "unknown setting"},
    {"TemplateWithTwoRoots", "templates/Puff.json",
     R"({"objects": [{"name": "A"}, {"name": "B"}]})", "", "objects",
     "a template has exactly one root object"},
    {"UnknownExecutionOrderType", "project.json",
     R"({"scenes": ["scenes/level.json"], "executionOrder": {"TestNope": 1}})", "",
     "executionOrder.TestNope", "unknown component type"},
    {"ExecutionOrderNotAnInteger", "project.json",
     R"({"scenes": ["scenes/level.json"], "executionOrder": {"TestLate": "last"}})", "",
     "executionOrder.TestLate", "expected an integer"},
    {"ExecutionOrderOutOfRange", "project.json",
     R"({"scenes": ["scenes/level.json"], "executionOrder": {"TestLate": 18446744073709551615}})",
     "", "executionOrder.TestLate", "expected an integer"},
    {"UnknownProjectMember", "project.json", R"({"scenes": ["scenes/level.json"], "levels": []})",
     "", "levels", "unknown member"},
    {"ProjectWithoutScenes", "project.json", R"({"scenes": []})", "", "scenes",
     "expected a list of scene files"},
    {"SceneFileMissing", "project.json", R"({"scenes": ["scenes/missing.json"]})", "", "",
     "cannot be read", "scenes/missing.json"},
    {"SceneOutsideTheFolder", "project.json", R"({"scenes": ["../level.json"]})", "", "scenes",
     "scene files live inside the content folder"},
};

// Combines the fixture's registration with the table's parameter. Without the registration, the
// base folder itself would fail with an unknown component type.
class BrokenContent : public ContentTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenContent, StopsWithOneLineNamingFileObjectAndField) {
  const Broken& b = GetParam();
  TempContent dir(b.name);
  writeBase(dir);
  // Checked on the untouched base first. If this fails, the base content is at fault and the case
  // proves nothing.
  ASSERT_EQ(loadError(dir.path()), "") << "the base folder loads";
  dir.write(b.file, b.text);

  const std::string error = loadError(dir.path());
  ASSERT_NE(error, "") << "loads although broken";
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // Builds the exact start of the line: file, then the object if any, then the field if any, then
  // a colon. With no object, as in ProjectWithoutScenes, the field follows the file directly after
  // a comma.
  std::string prefix = dir.file(b.named ? b.named : b.file);
  if (*b.objectPath) prefix += std::string(": object \"") + b.objectPath + "\"";
  if (*b.field) prefix += std::string(", ") + b.field;
  prefix += ": ";
  ASSERT_EQ(error.substr(0, prefix.size()), prefix) << error;
  // The search starts behind the prefix, so words in the folder name, object path or field can't
  // pass for the problem text.
  EXPECT_NE(error.find(b.problem, prefix.size()), std::string::npos)
      << error << "\n  should say: " << b.problem;
}

// Names each test after its row, so that a single case can be picked with a filter and not by its
// index.
INSTANTIATE_TEST_SUITE_P(EachKind, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the error starts with the folder itself, as there is no file, object or field to name.
TEST_F(ContentTest, MissingFolderIsAContentError) {
  EXPECT_EQ(loadError("/nonexistent/fizzrun-content"),
            "/nonexistent/fizzrun-content: no such content folder");
}

// Templates and execution orders are shared by the whole process, so a load that fails halfway
// could damage a game already running. The test shows that nothing takes effect until the whole
// folder has been checked.
TEST_F(ContentTest, BrokenContentLeavesTheLoadedContentAsItWas) {
  Loaded game(kGood);
  const Template* puff = assets().find<Template>("Puff");
  ASSERT_NE(puff, nullptr);

  // The broken folder's templates and execution order check fine; its scene does not.
  TempContent dir("half-load");
  dir.write("project.json",
            R"({"scenes": ["scenes/level.json"], "executionOrder": {"TestLate": -99}})");
  dir.write("templates/Other.json", R"({"objects": [{"name": "Other"}]})");
  // The unknown template is the only mistake in this folder, which puts the failure after a valid
  // project file and a valid template.
  dir.write("scenes/level.json", moverWith(R"("spawn": "Nope")"));
  const size_t roots = game.loop.scene().rootNodes().size();
  EXPECT_NE(loadError(dir.path()), "");

  EXPECT_EQ(game.loop.scene().rootNodes().size(), roots) << "nothing of it was built";
  EXPECT_EQ(assets().find<Template>("Puff"), puff) << "the loaded templates stay";
  EXPECT_EQ(assets().find<Template>("Other"), nullptr) << "none of the broken folder's";
  // 20 comes from the good folder. Reading -99 here would mean that the failed load had applied
  // its order table.
  EXPECT_EQ(componentTypeOf<TestLate>().executionOrder, 20);

  // The loaded scene still rebuilds, templates and all.
  game.loop.scene().reloadNow();
  // The same address as before, since rebuilding the scene reuses the loaded templates.
  EXPECT_EQ(game.component<TestMover>("Track/Mover").spawn.get(), puff);
  Object& instance = game.loop.scene().instantiate(*puff, Vec3(0, 0, 0), kIdentity);
  EXPECT_NE(instance.getComponent<TestMover>(), nullptr);
}

// ---- Writing content back -------------------------------------------------------------------

TEST_F(ContentTest, CanonicalFilesFormatToTheirOwnBytes) {
  // Covers a project, a scene and a template. Opening a file and writing it out unedited must not
  // change a byte, or saving from a tool would produce needless differences in the fixtures'
  // layout.
  for (const char* file : {"project.json", "scenes/level.json", "templates/Puff.json"}) {
    const std::string path = kGood + "/" + file;
    EXPECT_EQ(ContentDocument::open(path).text(), readText(path)) << file;
  }
}

// A list of scalars stays on one line, while a list with a nested value puts each item on its own
// line; the inner [1, 2] is scalar again and stays together. Empty lists and objects stay [] and
// {}, 2.0 keeps its decimal, and the text ends with a newline.
TEST_F(ContentTest, FormattingLaysOutScalarListsOnOneLineAndNestsTheRest) {
  const Json value = Json::parse(R"({"a": [], "b": {}, "c": [1, 2.0, "x", null, true],
                                     "d": [[1, 2], {"e": 0.1}]})");
  EXPECT_EQ(formatContent(value),
            "{\n"
            "  \"a\": [],\n"
            "  \"b\": {},\n"
            "  \"c\": [1, 2.0, \"x\", null, true],\n"
            "  \"d\": [\n"
            "    [1, 2],\n"
            "    {\n"
            "      \"e\": 0.1\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

// Storing compares values, not spelling. Every component of the scene is stored without being
// changed, so any rewritten line would mean that a value was reformatted for no reason.
TEST_F(ContentTest, StoringUnchangedSettingsKeepsTheTextAsItWas) {
  Loaded game(kGood);
  const std::string path = kGood + "/scenes/level.json";
  ContentDocument document = ContentDocument::open(path);
  // "offset": [0.5, -1, 2.0], the enum stored as 3 and the enum argument stored as 1 all read as
  // what the components hold, so their text stays.
  game.loop.scene().forEachObject([&](Object& o) {
    // A true result means that the component's entry was found in the document, even though
    // nothing in it had to change.
    for (const auto& c : o.components()) EXPECT_TRUE(document.storeSettings(*c)) << o.name();
  });
  const Change change = changedLines(readText(path), document.text());
  EXPECT_EQ(change.removed, std::vector<std::string>{});
  EXPECT_EQ(change.added, std::vector<std::string>{});
}

struct Edit {
  const char* name;
  // Must be the object that apply changes, because only the components of this one are stored
  // afterwards.
  const char* object;  // path in the scene
  std::function<void(Loaded&)> apply;
  // Whole lines with indentation and trailing comma, as changedLines returns them.
  std::vector<std::string> removed, added;
};

TEST_F(ContentTest, StoringOneChangedSettingRewritesOnlyItsValue) {
  // The mover is a child, so its settings sit seven levels deep at two spaces each: 14. Target is
  // a root object, two levels higher, which is why its lines below start with 10 spaces.
  const std::string pad(14, ' ');
  // In the vector row only x changes, yet 2.0 also becomes 2 because the list is written anew;
  // 0.1f comes out as 0.1, its shortest form. In the last row the line for resting counts as
  // changed merely because it gains a comma.
  const std::vector<Edit> edits = {
      {"float",
       "Track/Mover",
       [](Loaded& g) { g.component<TestMover>("Track/Mover").speed = 7.25f; },
       {pad + "\"speed\": 2.5,"},
       {pad + "\"speed\": 7.25,"}},
      {"text",
       "Track/Mover",
       [](Loaded& g) { g.component<TestMover>("Track/Mover").label = "flat"; },
       {pad + "\"label\": \"fizzy pop\","},
       {pad + "\"label\": \"flat\","}},
      {"enum",
       "Track/Mover",
       [](Loaded& g) { g.component<TestMover>("Track/Mover").startState = GameState::GameOver; },
       {pad + "\"startState\": \"Gameplay\","},
       {pad + "\"startState\": \"GameOver\","}},
      {"fixed array",
       "Track/Mover",
       [](Loaded& g) { g.component<TestMover>("Track/Mover").flags[1] = true; },
       {pad + "\"flags\": [true, false, true],"},
       {pad + "\"flags\": [true, true, true],"}},
      // The whole list is rewritten, every value in its shortest form.
      {"vector",
       "Track/Mover",
       [](Loaded& g) { g.component<TestMover>("Track/Mover").offset.x = 0.1f; },
       {pad + "\"offset\": [0.5, -1, 2.0],"},
       {pad + "\"offset\": [0.1, -1, 2],"}},
      {"reference",
       "Track/Mover",
       [](Loaded& g) {
         // Assigned as an object pointer, but written back as the object's id, "anchor", and not
         // its name, "Anchor".
         g.component<TestMover>("Track/Mover").follow = g.loop.scene().find("Anchor");
       },
       {pad + "\"follow\": \"target\","},
       {pad + "\"follow\": \"anchor\","}},
      // A setting the entry leaves out is added after the others.
      {"added",
       "Target",
       [](Loaded& g) { g.component<TestTarget>("Target").volume = 0.5f; },
       {"          \"resting\": 3"},
       {"          \"resting\": 3,", "          \"volume\": 0.5"}},
  };
  const std::string path = kGood + "/scenes/level.json";
  const std::string original = readText(path);
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // A fresh game and a freshly opened document for each edit keep earlier edits from showing up
    // in later comparisons.
    Loaded game(kGood);
    edit.apply(game);
    ContentDocument document = ContentDocument::open(path);
    Object* o = game.loop.scene().find(edit.object);
    ASSERT_NE(o, nullptr);
    // Stores every component of the object, not just the edited one. The unchanged ones must leave
    // no trace, or the comparison below would report extra lines.
    for (const auto& c : o->components()) ASSERT_TRUE(document.storeSettings(*c));
    const Change change = changedLines(original, document.text());
    EXPECT_EQ(change.removed, edit.removed);
    EXPECT_EQ(change.added, edit.added);
  }
}

// The document holds only an object with the id "other", so the mover has no entry. Storing
// returns false and doesn't add one, as the lookup afterwards confirms.
TEST_F(ContentTest, StoringIntoAnEntryThatIsNotThereReportsIt) {
  Loaded game(kGood);
  ContentDocument document(Json::parse(R"({"objects": [{"id": "other", "name": "Other"}]})"));
  EXPECT_FALSE(document.storeSettings(game.component<TestMover>("Track/Mover")));
  EXPECT_EQ(document.findObject("mover"), nullptr);
}

TEST_F(ContentTest, OpeningInvalidJsonForWritingIsAContentError) {
  TempContent dir("document");
  dir.write("broken.json", "{\"objects\": [");
  // The text ends inside an open list. Callers should see the same ContentError as for other
  // broken content, not the JSON parser's own exception type.
  EXPECT_THROW(ContentDocument::open(dir.file("broken.json")), ContentError);
}

}  // namespace

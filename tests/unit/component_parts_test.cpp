// A component built from parts: the parts' settings, state and operations show on the component
// under their own flat names, for content read and written back, inspection and controls, and a
// part may hold parts of its own.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content_support.h"
#include "platform/content/assets.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_document.h"
#include "platform/content/content_loader.h"
#include "platform/content/control_binding.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun_test {
namespace {

using platform::Json;

// Innermost of three levels: Crate holds a Lid and Lid holds a Latch, so "locked" passes through
// two parts before it shows on the component.
struct Latch : platform::ComponentPart {
  bool locked = false;
  static void describe(platform::Schema<Latch>& s) { s.setting("locked", &Latch::locked); }
};

// Carries one of each kind of entry a part can describe: a setting, a nested part, a state and two
// operations, one of them with an argument.
struct Lid : platform::ComponentPart {
  float hinge = 90.0f;
  int opened = 0;
  Latch latch;
  static void describe(platform::Schema<Lid>& s) {
    s.setting("hinge", &Lid::hinge);
    // The place of this call sets the field order: the latch's "locked" lands between "hinge" and
    // "opened", as the names test expects.
    s.part(&Lid::latch);
    // State rather than setting: the count appears in toJson, but storeSettings does not write it
    // into the content.
    s.state("opened", &Lid::opened);
    s.operation("Open", &Lid::Open);
    s.operation("Tilt", &Lid::Tilt);
  }
  void Open() {
    // A locked latch makes the call do nothing, so the count shows both that the operation arrived
    // and that the nested part's value was used.
    if (!latch.locked) ++opened;
  }
  void Tilt(float degrees) { hinge += degrees; }
};

// Describes its own settings on both sides of the part, so a part's fields must be inserted where
// it is described, not gathered at the front or the end.
struct Crate : platform::Component {
  float weight = 1.0f;
  Lid lid;
  std::string label;
  static void describe(platform::Schema<Crate>& s) {
    s.setting("weight", &Crate::weight);
    s.part(&Crate::lid);
    s.setting("label", &Crate::label);
  }
};

// Presses a control bound in content.
struct Handle : platform::Component {
  // Filled from content with a target id, a component name and an operation name; the part's
  // "Open" is named as if Crate itself had it.
  platform::ControlBinding press;
  static void describe(platform::Schema<Handle>& s) { s.setting("press", &Handle::press); }
};

// A part whose name the component gives again.
struct Clash : platform::Component {
  Lid lid;
  float hinge = 0.0f;
  // "hinge" arrives once through the lid and once directly, and that collision makes the
  // registration throw.
  static void describe(platform::Schema<Clash>& s) {
    s.part(&Clash::lid);
    s.setting("hinge", &Clash::hinge);
  }
};

// Values that name no object need no ids.
struct NoIds : platform::IdResolver {
  bool has(std::string_view) const override { return false; }
  bool hasComponent(std::string_view, const platform::ComponentType&) const override {
    return false;
  }
  platform::Object* object(std::string_view) const override { return nullptr; }
};

// SetUp runs before every test of the fixture but the registry is shared by the whole process, so
// the static initialiser adds the types on the first call only. Clash stays out, since adding it
// throws.
void registerParts() {
  static const bool once = [] {
    platform::componentRegistry().add<Crate>();
    platform::componentRegistry().add<Handle>();
    return true;
  }();
  (void)once;
}

// Weight 3 and hinge 45 differ from the defaults 1 and 90, so a field that was never read would be
// noticed.
constexpr const char* kScene = R"({"objects": [
  {"id": "crate", "name": "Crate", "components": [
    {"type": "Crate", "weight": 3, "hinge": 45, "locked": false, "label": "apples"}]},
  {"name": "Handle", "components": [
    {"type": "Handle", "press": {"target": "crate", "component": "Crate", "operation": "Open"}}]}
]})";

class ComponentPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerParts();
    dir.write("project.json", R"({"scenes": ["scenes/s.json"]})");
    dir.write("scenes/s.json", kScene);
  }
  // The loader is kept in a member so that it outlives this call, and it is attached before the
  // scene loads. The returned Crate belongs to the scene, so the reference must not be used after
  // the loop is gone.
  Crate& load() {
    content = std::make_unique<platform::ContentLoader>(dir.path());
    content->attach(loop.scene());
    loop.scene().load();
    return *loop.scene().find("Crate")->getComponent<Crate>();
  }

  TempFolder dir{"parts"};
  platform::FrameLoop loop;
  std::unique_ptr<platform::ContentLoader> content;
};

TEST_F(ComponentPartsTest, ThePartsFieldsShowFlatInTheirPlaces) {
  const platform::ComponentSchema& schema = *platform::componentTypeOf<Crate>().schema;
  std::vector<std::string> names;
  // Fields that are not authored get a suffix, so one comparison checks order, flat names and the
  // split between settings and state.
  for (const auto& f : schema.fields) names.push_back(f.name + (f.authored ? "" : " (state)"));
  EXPECT_EQ(names,
            (std::vector<std::string>{"weight", "hinge", "locked", "opened (state)", "label"}));
  ASSERT_NE(schema.operation("Open"), nullptr);
  ASSERT_NE(schema.operation("Tilt"), nullptr);
}

TEST_F(ComponentPartsTest, ContentReadsThroughThePartsAndWritesBackFlat) {
  Crate& crate = load();
  EXPECT_EQ(crate.weight, 3.0f);
  EXPECT_EQ(crate.lid.hinge, 45.0f);
  EXPECT_FALSE(crate.lid.latch.locked);
  EXPECT_EQ(crate.label, "apples");

  const platform::ComponentSchema& schema = *crate.type().schema;
  const Json shown = schema.toJson(crate);
  EXPECT_EQ(shown, Json::parse(R"({"weight": 3.0, "hinge": 45.0, "locked": false, "opened": 0,
                                   "label": "apples"})"));

  crate.lid.hinge = 30.0f;
  crate.lid.latch.locked = true;
  // Parsed afresh from the scene text, so it still says hinge 45 and unlocked; the 30 and true
  // found below can only come from storeSettings.
  platform::ContentDocument document(Json::parse(kScene));
  ASSERT_TRUE(document.storeSettings(crate));
  EXPECT_EQ(*document.findComponent("crate", "Crate"),
            Json::parse(R"({"type": "Crate", "weight": 3, "hinge": 30.0, "locked": true,
                            "label": "apples"})"));
}

TEST_F(ComponentPartsTest, APartsFieldIsSetAndItsOperationsCalledThroughTheComponent) {
  Crate& crate = load();
  const platform::ComponentSchema& schema = *crate.type().schema;
  std::string error;
  const NoIds ids;
  const platform::ReadContext ctx{ids, platform::assets(), true};
  ASSERT_TRUE(schema.field("locked")->read(Json(true), crate, ctx, error)) << error;
  EXPECT_TRUE(crate.lid.latch.locked);
  EXPECT_FALSE(schema.field("hinge")->read(Json("wide"), crate, ctx, error));
  EXPECT_EQ(crate.lid.hinge, 45.0f) << "a value that does not read leaves the field";

  // The refused text left hinge at 45, so tilting by 15 gives exactly 60.
  schema.operation("Tilt")->invoke(crate, platform::Argument(15.0f));
  EXPECT_EQ(crate.lid.hinge, 60.0f);
  // The read above locked the latch; left so, Open would not count and opened would stay 0.
  crate.lid.latch.locked = false;
  loop.scene().find("Handle")->getComponent<Handle>()->press.invoke();
  EXPECT_EQ(crate.lid.opened, 1) << "a control bound in content reaches the part";
}

TEST_F(ComponentPartsTest, BrokenContentNamesTheComponentAndTheFlatField) {
  dir.write("scenes/s.json", R"({"objects": [{"name": "Crate", "components": [
      {"type": "Crate", "hinge": "wide"}]}]})");
  const std::string error = loadError(dir.path());
  EXPECT_NE(error.find("object \"Crate\", Crate.hinge: "), std::string::npos) << error;
  // The part itself is no setting: its fields are the component's.
  dir.write("scenes/s.json", R"({"objects": [{"name": "Crate", "components": [
      {"type": "Crate", "lid": {"hinge": 10}}]}]})");
  EXPECT_NE(loadError(dir.path()).find("Crate.lid: "), std::string::npos);
}

TEST(ComponentParts, ANameDescribedTwiceIsRefused) {
  // A registry of its own keeps the refused type away from the shared one that the other tests
  // use.
  platform::ComponentRegistry registry;
  EXPECT_THROW(registry.add<Clash>(), std::logic_error);
}

}  // namespace
}  // namespace fizzrun_test

// Materials as content assets: loading, the one-line errors of broken ones, and sharing.
#include <gtest/gtest.h>

#include "content_support.h"
#include "platform/content/content_loader.h"
#include "platform/platform_components.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"
#include "render_support.h"

namespace {

using fizzrun_test::loadError;
using fizzrun_test::RenderContent;
using platform::Material;
using platform::MeshRenderer;

// Writes small content folders to disk, loads them and checks what the mesh renderers end up
// holding. The project and scene texts here are shared by every test, so the material files alone
// decide the outcome. One test loads into a frame loop's scene and inspects the renderers; the
// other two go through loadError and search the text it returns. The fixture registers the
// platform's components first, because the scene names MeshRenderer by its type string.
const char* const kProject = R"({"scenes": ["scenes/s.json"]})";
// A and B both name glass, B adds cap as a second slot, and C lists nothing, which covers sharing,
// running past the list and falling back.
const char* const kScene = R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["glass"]}]},
  {"id": "b", "name": "B", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["glass", "cap"]}]},
  {"id": "c", "name": "C", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]}
]})";

class RenderMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::registerPlatformComponents(); }
};

TEST_F(RenderMaterialTest, RenderersShareTheMaterialsTheyName) {
  RenderContent dir("shared");
  dir.write("project.json", kProject);
  dir.write("scenes/s.json", kScene);
  dir.write("materials/glass.json",
            R"({"color": [0.2, 0.8, 0.6, 0.5], "transparent": true, "specular": 0.9})");
  dir.write("materials/cap.json", R"({"color": [1, 0, 0], "unlit": true})");
  platform::ContentLoader content(dir.path());
  platform::FrameLoop loop;
  // The content is attached before load(), which has to resolve the scene's material names while
  // it builds the objects.
  content.attach(loop.scene());
  loop.scene().load();
  auto& a = *loop.scene().find("A")->getComponent<MeshRenderer>();
  auto& b = *loop.scene().find("B")->getComponent<MeshRenderer>();
  auto& c = *loop.scene().find("C")->getComponent<MeshRenderer>();

  Material& glass = a.material();
  EXPECT_EQ(glass.color, platform::Color(0.2f, 0.8f, 0.6f, 0.5f));
  EXPECT_TRUE(glass.transparent);
  EXPECT_FALSE(glass.unlit);
  EXPECT_FLOAT_EQ(glass.specular, 0.9f);
  // Addresses are compared, not values: two equal copies would pass a value check and still break
  // sharing.
  EXPECT_EQ(&b.material(0), &glass);
  EXPECT_TRUE(b.material(1).unlit);
  EXPECT_EQ(&b.material(7), &b.material(1)) << "slots past the list use its last material";
  EXPECT_EQ(&c.material(), &platform::defaultMaterial());

  // A change made through one renderer is the change every other one sees.
  a.material().color = platform::Color(1, 1, 0, 1);
  EXPECT_EQ(b.material(0).color, platform::Color(1, 1, 0, 1));

  // A material made in code, for one renderer only.
  Material own;
  own.color = platform::Color(0, 0, 1, 1);
  // The renderer ends up pointing at `own` itself, not at a copy, so `own` has to live for as long
  // as slot 1 is read.
  b.setMaterial(1, own);
  EXPECT_EQ(&b.material(1), &own);
  EXPECT_EQ(&b.material(0), &glass);
}

TEST_F(RenderMaterialTest, BrokenMaterialsStopTheLoadWithOneLine) {
  struct Case {
    const char* text;
    const char* error;  // after the file's name
  };
  const Case cases[] = {
      {R"({"color": [1, 0.5]})", ", color: expected [r, g, b] or [r, g, b, a], each 0..1"},
      {R"({"color": [1, 2, 0]})", ", color: expected [r, g, b] or [r, g, b, a], each 0..1"},
      {R"({"color": "red"})", ", color: expected [r, g, b] or [r, g, b, a], each 0..1"},
      {R"({"unlit": 1})", ", unlit: expected true or false"},
      {R"({"specular": 2})", ", specular: expected a number from 0 to 1"},
      {R"({"shiny": true})", ", shiny: unknown member"},
      {R"([0.2, 0.8, 0.6])", ": expected a material object"},
      {R"({"color": [1, 1, 1],)", ": not valid JSON"},
  };
  for (const Case& k : cases) {
    RenderContent dir("broken");
    dir.write("project.json", kProject);
    dir.write("scenes/s.json", kScene);
    // Cap stays valid, so glass is the one thing that can stop the load.
    dir.write("materials/cap.json", R"({"color": [1, 0, 0]})");
    dir.write("materials/glass.json", k.text);
    const std::string error = loadError(dir.path());
    // rfind with position 0 can match only at the very start, so this asks whether the error
    // begins with the file's path.
    EXPECT_EQ(error.rfind(dir.file("materials/glass.json"), 0), 0u) << k.text << " -> " << error;
    EXPECT_NE(error.find(k.error), std::string::npos) << k.text << " -> " << error;
  }
}

TEST_F(RenderMaterialTest, ARendererNamingAnUnknownMaterialStopsTheLoad) {
  RenderContent dir("unknown");
  dir.write("project.json", kProject);
  dir.write("scenes/s.json", kScene);
  // Cap is left unwritten. A needs only glass, so B is the object the error must name.
  dir.write("materials/glass.json", R"({"color": [1, 1, 1]})");
  const std::string error = loadError(dir.path());
  EXPECT_NE(error.find("object \"B\", MeshRenderer.materials"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown material \"cap\""), std::string::npos) << error;
}

}  // namespace

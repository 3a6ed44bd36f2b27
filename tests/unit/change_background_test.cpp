// Each map's look: the camera's background and the shared ground material take the colours the
// map's ChangeBackgroundBehavior writes as hexadecimal text, every time the map is shown, and
// content with a colour the parser cannot read does not load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content_support.h"
#include "game/game_components.h"
#include "game_scene_support.h"
#include "loop_support.h"
#include "platform/content/assets.h"
#include "platform/platform_components.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "ui/change_background_behavior.h"
#include "ui/color_helper.h"

namespace fizzrun_test {
namespace {

using fizzrun::ChangeBackgroundBehavior;
using fizzrun::ColorHelper;
using platform::Color;

Color ColorOf(const std::string& hex) {
  const auto color = ColorHelper::GetColorFromString(hex);
  EXPECT_TRUE(color) << hex;
  return color.value_or(Color(0.0f));
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(ChangeBackground, EveryMapShownPaintsTheSkyAndItsGroundAndTheRoadStandsApart) {
  GameScene game;
  struct Case {
    int level;
    const char* map;
  };
  // Back to the first map last: its colours must come back after the others changed the camera.
  for (const Case c :
       {Case{0, "Meadow"}, Case{12, "Dunes"}, Case{22, "Frost"}, Case{9, "Meadow"}}) {
    SCOPED_TRACE(c.map);
    game.load(c.level);
    const platform::Object& map = game.find(std::string("LevelManager/") + c.map);
    ASSERT_TRUE(map.activeInHierarchy());
    const auto* look = map.getComponent<ChangeBackgroundBehavior>();
    ASSERT_NE(look, nullptr);
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(look->cam.get(), camera);
    EXPECT_EQ(camera->background, platform::CameraBackground::Color);
    EXPECT_EQ(camera->backgroundColor, ColorOf(look->BackgroundColor));
    // The far ground fades into the sky, not into another colour.
    EXPECT_EQ(camera->fogColor, camera->backgroundColor);
    const auto* ground = game.find(std::string("LevelManager/") + c.map + "/Ground")
                             .getComponent<platform::MeshRenderer>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(&ground->material(), look->Ground.get());
    EXPECT_EQ(ground->material().color, ColorOf(look->GroundColor));
    // The road must read against the ground on every map (the ice map's most of all).
    const auto* road = platform::assets().find<platform::Material>("road");
    ASSERT_NE(road, nullptr);
    EXPECT_GT(Luminance(road->color) - Luminance(ground->material().color), 0.1f);
  }
}

TEST(ChangeBackground, TheGroundMaterialIsSharedAndNothingElseChanges) {
  platform::registerPlatformComponents();
  fizzrun::registerGameComponents();
  platform::FrameLoop loop;
  platform::Scene& scene = loop.scene();
  auto& shared = platform::assets().add<platform::Material>("test_ground",
                                                            std::make_unique<platform::Material>());
  scene.createObject("Camera").addComponent<platform::Camera>();
  platform::MeshRenderer* renderers[2];
  for (platform::MeshRenderer*& r : renderers) {
    r = &scene.createObject("Piece").addComponent<platform::MeshRenderer>();
    r->materials = {platform::AssetRef<platform::Material>(&shared)};
  }
  const Color plainBefore = platform::defaultMaterial().color;

  platform::Object& map = scene.createObject("Map");
  map.setActive(false);
  auto& look = map.addComponent<ChangeBackgroundBehavior>();
  look.BackgroundColor = "102030";
  look.GroundColor = "FF800080";
  look.Ground = platform::AssetRef<platform::Material>(&shared);
  map.setActive(true);
  for (const platform::MeshRenderer* r : renderers)
    EXPECT_EQ(r->material().color, Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
  EXPECT_EQ(platform::Camera::main()->backgroundColor,
            Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f));

  // Shown again after a hand changed it: the map's own colours come back.
  shared.color = Color(0.0f, 0.0f, 0.0f, 1.0f);
  map.setActive(false);
  map.setActive(true);
  EXPECT_EQ(renderers[0]->material().color, Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));

  // With no material named there is nothing to paint: never the look of surfaces without one.
  look.Ground = {};
  look.GroundColor = "000000";
  EXPECT_EQ(platform::changeableMaterial(look.Ground), nullptr);
  map.setActive(false);
  map.setActive(true);
  EXPECT_EQ(platform::defaultMaterial().color, plainBefore);
  // A text set past the content check by hand changes nothing.
  look.BackgroundColor = "#102";
  platform::Camera::main()->backgroundColor = Color(1.0f);
  map.setActive(false);
  map.setActive(true);
  EXPECT_EQ(platform::Camera::main()->backgroundColor, Color(1.0f));
}

TEST(ChangeBackground, AColourTheParserCannotReadOrAMissingGroundStopsTheLoad) {
  platform::registerPlatformComponents();  // the materials' loader among them
  fizzrun::registerGameComponents();
  struct Case {
    std::string settings;
    const char* field;
  };
  const std::string ground = R"("Ground": "ground")";
  const Case cases[] = {
      {R"("BackgroundColor": "#8CBDEB", "GroundColor": "6FA0D2", )" + ground, "BackgroundColor"},
      {R"("BackgroundColor": "8CBDE", "GroundColor": "6FA0D2", )" + ground, "BackgroundColor"},
      {R"("BackgroundColor": "8CBDEB0", "GroundColor": "6FA0D2", )" + ground, "BackgroundColor"},
      {R"("BackgroundColor": "8CBDEB", "GroundColor": "6FA0Z2", )" + ground, "GroundColor"},
      {R"("BackgroundColor": "8CBDEB", "GroundColor": "", )" + ground, "GroundColor"},
      {R"("BackgroundColor": "8CBDEB", )" + ground, "GroundColor"},
      {R"("BackgroundColor": "8CBDEB", "GroundColor": "6FA0D2")", "Ground"},
      {R"("BackgroundColor": "8CBDEB", "GroundColor": "6FA0D2", "Ground": null)", "Ground"},
      {R"("BackgroundColor": "8CBDEB", "GroundColor": "6FA0D2", "Ground": "snow")", "Ground"},
  };
  const auto content = [](TempFolder& dir, const std::string& settings) {
    dir.write("project.json", R"({"scenes": ["scenes/game.json"]})");
    dir.write("materials/ground.json", R"({"color": [0.5, 0.5, 0.5]})");
    dir.write(
        "scenes/game.json",
        R"({"objects": [{"id": "m", "name": "Frost", "components": [{"type": "ChangeBackgroundBehavior", )" +
            settings + "}]}]}");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    TempFolder dir("background", "bad");
    content(dir, c.settings);
    const std::string error = loadError(dir.path());
    EXPECT_NE(error.find("scenes/game.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Frost\""), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("ChangeBackgroundBehavior.") + c.field), std::string::npos)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  TempFolder dir("background", "good");
  content(dir, R"("BackgroundColor": "8cbdeb", "GroundColor": "6FA0D2FF", )" + ground);
  EXPECT_EQ(loadError(dir.path()), "");
}

}  // namespace
}  // namespace fizzrun_test

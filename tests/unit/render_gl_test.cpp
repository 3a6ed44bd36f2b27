// The renderer drawing into an offscreen window (Mesa's software renderer through EGL), checked by
// the colours of known pixels. Skipped, saying why, only where no offscreen GL can be made.
#include <gtest/gtest.h>

#include "platform/content/content_loader.h"
#include "platform/display/display.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/picture.h"
#include "platform/platform_components.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"
#include "render_support.h"

namespace {

using namespace fizzrun_test;
using platform::Camera;
using platform::Color;
using platform::Material;
using platform::MeshRenderer;
using platform::PrimitiveShape;
using platform::Vec3;

const std::string kPixelsFixture = std::string(FIZZRUN_TEST_FIXTURES) + "/content/render";

// The scene belongs to one test, but the renderer behind GlRig::get() is shared, so its stats and
// queue speak for the latest draw() only.
class RenderGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FIZZRUN_NEED_GL();
    // The display has the size of the target, so the camera's screen points are also pixel
    // positions in what is read back.
    platform::setDisplay(platform::plainDisplay(kGlSize, kGlSize));
  }
  void TearDown() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }

  std::vector<std::uint8_t> draw(const platform::UiDrawList& ui = {}) {
    platform::Renderer& r = *GlRig::get().renderer;
    r.drawFrame({kGlSize, kGlSize}, ui);
    return r.readPixels({kGlSize, kGlSize});
  }
  static Rgb at(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return pixelAt(pixels, kGlSize, x, y);
  }
  // The pixel a world point lands on.
  static Rgb at(const std::vector<std::uint8_t>& pixels, const Vec3& world) {
    // Needs a camera in the scene. The fraction of a pixel is cut off, so points well inside a
    // shape are the ones to use.
    const Vec3 p = Camera::main()->worldToScreenPoint(world);
    return pixelAt(pixels, kGlSize, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  Camera& camera(Vec3 position, Vec3 degrees, Color background) {
    platform::Object& o = loop.scene().createObject("Main Camera");
    o.node().setPosition(position);
    o.node().setLocalEulerAngles(degrees);
    Camera& c = o.addComponent<Camera>();
    c.backgroundColor = background;
    return c;
  }
  MeshRenderer& shape(PrimitiveShape mesh, const Material& m, Vec3 position, Vec3 scale) {
    return fizzrun_test::shape(loop.scene(), mesh, m, position, scale);
  }
  // destroyNow() takes the node out of rootNodes(), so roots must be a reference to the live list:
  // a copy would not empty.
  void clearScene() {
    auto& roots = loop.scene().rootNodes();
    while (!roots.empty()) loop.scene().destroyNow(roots.front()->object());
  }
  static Material unlit(Color c) {
    Material m;
    m.color = c;
    m.unlit = true;
    return m;
  }

  platform::FrameLoop loop;
};

TEST_F(RenderGlTest, TheFixtureSceneDrawsItsKnownColours) {
  platform::registerPlatformComponents();
  platform::ContentLoader content(kPixelsFixture);
  content.attach(loop.scene());
  loop.scene().load();
  const auto pixels = draw();

  EXPECT_TRUE(near(at(pixels, 0, kGlSize - 1), bytes(0.2f, 0.4f, 0.6f))) << "background corner";
  EXPECT_TRUE(near(at(pixels, 32, 32), bytes(1.0f, 0.5f, 0.25f))) << "unlit quad in the middle";
  // Half-transparent white over the background: straight alpha, halfway between.
  EXPECT_TRUE(near(at(pixels, 32, 57), bytes(0.6f, 0.7f, 0.8f))) << "veil";
  // A green quad past the fog's end is all fog.
  EXPECT_TRUE(near(at(pixels, 13, 13), bytes(0.9f, 0.9f, 0.9f))) << "fogged far quad";
  // The key light shines straight down: the ball's top is lit, its underside in the shade.
  const Rgb top = at(pixels, 56, 14), bottom = at(pixels, 56, 7);
  EXPECT_GT(top.r, bottom.r + 40) << "lit top " << top.r << ", shaded bottom " << bottom.r;
  EXPECT_GT(top.r, top.b + 60) << "the ball is red";
  // The camera's conversion agrees with what was drawn: just inside and outside a corner.
  EXPECT_TRUE(near(at(pixels, Vec3(0.85f, 0.85f, 5)), bytes(1.0f, 0.5f, 0.25f)));
  // The quad's corner lies between 0.85 and 1.2, so a scale or aspect that differed between
  // drawing and conversion would miss one of the two.
  EXPECT_TRUE(near(at(pixels, Vec3(1.2f, 1.2f, 5)), bytes(0.2f, 0.4f, 0.6f)));
}

TEST_F(RenderGlTest, TheSkyRunsFromTheHorizonUp) {
  Camera& c = camera(Vec3(0.0f), Vec3(0.0f), Color(0, 0, 0, 1));
  c.background = platform::CameraBackground::Sky;
  c.skyTopColor = Color(0, 0, 1, 1);
  c.skyHorizonColor = Color(1, 1, 1, 1);
  const auto pixels = draw();
  EXPECT_TRUE(near(at(pixels, 32, 0), bytes(1, 1, 1))) << "below the horizon";
  // Both colours have full blue, so red alone measures the blend: high near the horizon, low at
  // the top. The top row looks only about 30 degrees up, hence a margin rather than pure blue.
  const Rgb top = at(pixels, 32, kGlSize - 1), middle = at(pixels, 32, 33);
  EXPECT_GT(top.b - top.r, 100) << "the top is mostly the top colour";
  EXPECT_GT(middle.r, 200) << "near the horizon, mostly the horizon colour";
}

TEST_F(RenderGlTest, IdenticalBallsTakeOneDrawCallHoweverMany) {
  struct Case {
    int balls;
    bool twoMaterials;
    int drawCalls;  // ground, balls (per material), shadows
  };
  // Ground 1, balls 1 for each material, shadows 1 together: 1 + 1 + 1 = 3, and 1 + 2 + 1 = 4 with
  // two materials.
  const Case cases[] = {{1, false, 3}, {1000, false, 3}, {1000, true, 4}};
  const Material ground = unlit(Color(1, 1, 1, 1));
  Material candy, mint;
  candy.color = Color(1, 0.3f, 0.5f, 1);
  mint.color = Color(0.3f, 1, 0.6f, 1);
  for (const Case& k : cases) {
    // Otherwise the last case's balls would be counted again and its camera would remain the main
    // one.
    clearScene();
    camera(Vec3(0, 5, 0), Vec3(90, 0, 0), Color(0, 0, 0, 1));
    shape(PrimitiveShape::Box, ground, Vec3(0, -0.05f, 0), Vec3(20, 0.1f, 20));
    for (int i = 0; i < k.balls; ++i) {
      // A grid 40 wide with a step of 0.12, so balls of 0.1 do not touch: ball 41 is at x -2.28, z
      // -1.38. All 1000 fit in 25 rows within the view.
      MeshRenderer& ball = shape(PrimitiveShape::Sphere, k.twoMaterials && i % 2 ? mint : candy,
                                 Vec3(-2.4f + 0.12f * static_cast<float>(i % 40), 0.05f,
                                      -1.5f + 0.12f * static_cast<float>(i / 40)),
                                 Vec3(0.1f));
      ball.castsBlobShadow = true;
    }
    draw();
    const platform::RenderStats& stats = GlRig::get().renderer->stats();
    // This small on screen, every ball is drawn with the simplest sphere.
    const platform::Mesh* sphere = platform::primitiveMesh(PrimitiveShape::Sphere);
    while (sphere->simpler()) sphere = sphere->simpler();
    EXPECT_EQ(stats.drawCalls, k.drawCalls) << k.balls << " balls";
    // 12 for the ground box, then a sphere and a two-triangle shadow for each ball. With a
    // 20-triangle sphere that is 12 + 22 = 34 for one ball and 22012 for a thousand.
    EXPECT_EQ(stats.triangles, 12 + k.balls * (sphere->triangleCount() + 2))
        << k.balls << " balls and their shadows";
  }
}

TEST_F(RenderGlTest, ChangingASharedMaterialChangesEveryRendererUsingIt) {
  Material shared = unlit(Color(1, 0, 0, 1));
  const Material other = unlit(Color(0, 0, 1, 1));
  camera(Vec3(0.0f), Vec3(0.0f), Color(0, 0, 0, 1));
  MeshRenderer& left = shape(PrimitiveShape::Quad, shared, Vec3(-1.5f, 0, 5), Vec3(1));
  shape(PrimitiveShape::Quad, other, Vec3(0, 0, 5), Vec3(1));
  shape(PrimitiveShape::Quad, shared, Vec3(1.5f, 0, 5), Vec3(1));
  auto pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-1.5f, 0, 5)), bytes(1, 0, 0)));
  EXPECT_TRUE(near(at(pixels, Vec3(1.5f, 0, 5)), bytes(1, 0, 0)));

  // material() hands out the shared object and not a copy, so setting the left one must turn the
  // right one green too.
  left.material().color = Color(0, 1, 0, 1);
  pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-1.5f, 0, 5)), bytes(0, 1, 0))) << "changed through it";
  EXPECT_TRUE(near(at(pixels, Vec3(1.5f, 0, 5)), bytes(0, 1, 0))) << "the other user of it";
  EXPECT_TRUE(near(at(pixels, Vec3(0, 0, 5)), bytes(0, 0, 1))) << "a renderer with its own";
}

TEST_F(RenderGlTest, RuntimeMeshesDrawTheirSlotsAndFollowChanges) {
  const Material red = unlit(Color(1, 0, 0, 1)), blue = unlit(Color(0, 0, 1, 1));
  camera(Vec3(0.0f), Vec3(0.0f), Color(0, 0, 0, 1));
  // A square facing the camera: the upper left triangle in slot 0, the lower right in slot 1.
  const std::vector<Vec3> corners = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}};
  // The last list names a slot for each triangle, in the order of the index triples. Both triples
  // run clockwise as the camera sees them: 0, 3, 2 goes up the left side, then right along the
  // top.
  const auto mesh = platform::Mesh::fromTriangles(corners, {0, 3, 2, 0, 2, 1}, {0, 1});
  platform::Object& o = loop.scene().createObject("Cut");
  MeshRenderer& r = o.addComponent<MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterial(0, red);
  r.setMaterial(1, blue);
  auto pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-0.5f, 0.5f, 5)), bytes(1, 0, 0))) << "slot 0";
  EXPECT_TRUE(near(at(pixels, Vec3(0.5f, -0.5f, 5)), bytes(0, 0, 1))) << "slot 1";

  // Cut away the lower right: the new shape is what is drawn.
  mesh->setTriangles(corners, {0, 3, 2});
  // No second setMesh() call: the renderer holds the same mesh object, so the draw has to notice
  // that its triangles changed.
  pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-0.5f, 0.5f, 5)), bytes(1, 0, 0)));
  EXPECT_TRUE(near(at(pixels, Vec3(0.5f, -0.5f, 5)), bytes(0, 0, 0))) << "cut away";

  r.enabled = false;
  pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-0.5f, 0.5f, 5)), bytes(0, 0, 0))) << "disabled";
}

TEST_F(RenderGlTest, RoundThingsCastSoftShadowsThatFadeAsTheyRise) {
  const Material ground = unlit(Color(1, 1, 1, 1));
  Material candy;
  candy.color = Color(1, 0.3f, 0.5f, 1);
  // The pitch is atan(6 / 12), which aims the view at the origin. The ball's centre is about 0.89
  // from that line and its radius is 0.5, so the ball does not hide the ground point where the
  // shadow is measured.
  camera(Vec3(0, 6, -12), Vec3(26.565f, 0, 0), Color(0, 0, 0, 1));
  shape(PrimitiveShape::Box, ground, Vec3(0, -0.25f, 0), Vec3(10, 0.5f, 10));
  MeshRenderer& ball = shape(PrimitiveShape::Sphere, candy, Vec3(0, 1, 0), Vec3(1));
  ball.castsBlobShadow = true;
  auto pixels = draw();
  const Rgb under = at(pixels, Vec3(0, 0, 0)), away = at(pixels, Vec3(3, 0, 0));
  EXPECT_TRUE(near(away, bytes(1, 1, 1))) << "plain ground";
  EXPECT_LT(under.r, away.r - 40) << "the shadow under a ball half a ball up";
  EXPECT_EQ(GlRig::get().renderer->queue().shadows().size(), 1u);

  ball.node().setPosition(Vec3(0, 3, 0));  // more than four radii up
  pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(0, 0, 0)), bytes(1, 1, 1))) << "too high to cast one";
  EXPECT_TRUE(GlRig::get().renderer->queue().shadows().empty());
}

// Appends a rectangle's corners and indices to list and returns its batch, which the caller must
// still push. rect holds two opposite corners, unlike the clip, which is a corner and a size; the
// -1 size leaves the quad unclipped.
platform::UiBatch quad(platform::UiDrawList& list, glm::vec4 rect, Color color,
                       const platform::Picture* picture = nullptr) {
  const auto first = static_cast<std::uint32_t>(list.vertices.size());
  const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
  list.vertices.push_back({{rect.x, rect.y}, {0, 0}, color});
  list.vertices.push_back({{rect.z, rect.y}, {1, 0}, color});
  list.vertices.push_back({{rect.z, rect.w}, {1, 1}, color});
  list.vertices.push_back({{rect.x, rect.w}, {0, 1}, color});
  // Indices count from the start of the whole vertex list: the second quad has first = 4 and
  // stores 4, 5, 6, 4, 6, 7.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(first + i);
  return {picture, firstIndex, 6, {0, 0, -1, -1}};
}

TEST_F(RenderGlTest, TheInterfaceDrawsOverTheSceneWithStraightAlpha) {
  camera(Vec3(0.0f), Vec3(0.0f), Color(0.2f, 0.4f, 0.6f, 1));
  platform::Picture picture;
  picture.resize(2, 2);
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    picture.rgba[i + 1] = 255;  // green
    picture.rgba[i + 3] = 255;
  }
  platform::UiDrawList list;
  // Straight alpha over the background: 0.5 * 1 + 0.5 * 0.2 = 0.6 red, 0.5 * 0.4 = 0.2 green, 0.5
  // * 0.6 = 0.3 blue.
  list.batches.push_back(quad(list, {0, 0, 32, 32}, Color(1, 0, 0, 0.5f)));
  // The white tint leaves the picture's own colours as they are. The batch keeps only a pointer,
  // so picture has to live until the last draw.
  list.batches.push_back(quad(list, {32, 0, 64, 32}, Color(1, 1, 1, 1), &picture));
  platform::UiBatch clipped = quad(list, {0, 32, 64, 64}, Color(1, 1, 1, 1));
  // Leaves x from 48 to 64 of a quad 64 wide, so (56, 48) is drawn and (40, 48) still shows the
  // background.
  clipped.clip = {48, 32, 16, 32};
  list.batches.push_back(clipped);

  auto pixels = draw(list);
  EXPECT_TRUE(near(at(pixels, 16, 16), bytes(0.6f, 0.2f, 0.3f))) << "half red over the background";
  EXPECT_TRUE(near(at(pixels, 48, 16), bytes(0, 1, 0))) << "the picture";
  EXPECT_TRUE(near(at(pixels, 56, 48), bytes(1, 1, 1))) << "inside the clip";
  EXPECT_TRUE(near(at(pixels, 40, 48), bytes(0.2f, 0.4f, 0.6f))) << "clipped away";
  EXPECT_EQ(GlRig::get().renderer->stats().drawCalls, 3);

  // New pixels and a new version: uploaded again.
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    picture.rgba[i + 1] = 0;
    picture.rgba[i + 2] = 255;  // blue
  }
  // The batches still point at the same picture, so the version is what shows that its pixels are
  // new.
  ++picture.version;
  pixels = draw(list);
  EXPECT_TRUE(near(at(pixels, 48, 16), bytes(0, 0, 1))) << "the picture, changed";
}

}  // namespace

// Gathering a frame, headless: which batches, instances, detail levels, shadows and lights the
// renderer is handed for a camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"
#include "platform/render/light.h"
#include "platform/scene/frame_loop.h"
#include "render_support.h"

namespace {

using fizzrun_test::shape;
using platform::Color;
using platform::DrawBatch;
using platform::Material;
using platform::PrimitiveShape;
using platform::Vec3;

// The height sets the sizes noted below: with a 60 degree view, a unit ball 3 away covers about
// 960 / (2 * 3 * tan 30) = 277 rows.
constexpr glm::ivec2 kViewport{540, 960};

class DrawQueueTest : public ::testing::Test {
 protected:
  DrawQueueTest() {
    platform::Object& o = loop.scene().createObject("Main Camera");
    camera = &o.addComponent<platform::Camera>();  // at the origin, looking along +z, 60 degrees
  }
  // Builds the queue afresh from the scene as it stands, so call it after the last change. The
  // reference is to the fixture's own queue, which is why tests can go on to read queue directly.
  const platform::DrawQueue& gather() {
    queue.build(*camera, kViewport);
    return queue;
  }
  platform::Light& light(platform::LightKind kind, Vec3 position, float intensity,
                         Color color = Color(1)) {
    platform::Object& o = loop.scene().createObject("Light");
    o.node().setPosition(position);
    o.node().setLocalEulerAngles(Vec3(90, 0, 0));  // straight down
    platform::Light& l = o.addComponent<platform::Light>();
    l.kind = kind;
    l.intensity = intensity;
    l.color = color;
    return l;
  }

  platform::FrameLoop loop;
  platform::Camera* camera = nullptr;
  platform::DrawQueue queue;
  // Renderers point to these rather than copy them, so batches can be compared by address, and a
  // colour set after shape() still counts at the next gather().
  Material candy, glass, mist;
};

TEST_F(DrawQueueTest, BallsGetSimplerWithDistanceAndUnseenOnesAreLeftOut) {
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(0, 0, 3));     // ~280 pixels across
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(0, 0, 30));    // ~28
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(0, 0, 60));    // ~14
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(0, 0, -5));    // behind the camera
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(100, 0, 10));  // far off to the side
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(0, 1, 10)).enabled = false;

  const auto& batches = gather().opaque();
  // Triangle counts stand in for detail levels, and sorting removes the dependence on batch order:
  // the farthest ball gets 20 triangles, the nearest 320.
  std::vector<std::pair<int, std::uint32_t>> drawn;  // triangles of the mesh, instances
  for (const DrawBatch& b : batches) drawn.emplace_back(b.mesh->triangleCount(), b.instanceCount);
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<std::pair<int, std::uint32_t>>{{20, 1}, {80, 1}, {320, 1}}));
  EXPECT_TRUE(queue.blended().empty());
}

TEST_F(DrawQueueTest, SameMeshAndMaterialShareOneBatch) {
  for (int i = 0; i < 500; ++i)
    shape(loop.scene(), PrimitiveShape::Box, i % 2 ? candy : glass,
          Vec3(static_cast<float>(i % 10) - 5, 0, 30 + static_cast<float>(i / 10)));
  // Full alpha keeps the glass boxes in the opaque list, where the two materials make two batches
  // of 250.
  glass.color.a = 1.0f;
  const auto& batches = gather().opaque();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].instanceCount + batches[1].instanceCount, 500u);
  EXPECT_EQ(queue.instances().size(), 500u);
}

TEST_F(DrawQueueTest, BlendedSurfacesComeFarToNear) {
  // Two ways into the blended list: an alpha below one, as here, or the transparent flag, as mist
  // has at full alpha.
  glass.color = Color(1, 1, 1, 0.5f);
  mist.color = Color(1, 1, 1, 1);
  mist.transparent = true;
  for (float z : {5.0f, 10.0f, 7.0f})
    shape(loop.scene(), PrimitiveShape::Quad, glass, Vec3(0, 0, z));
  // At 8, between glass quads at 10 and 5, yet the glass instances stay in one batch, so the
  // batches are ordered by their farthest member: 10 before 8.
  shape(loop.scene(), PrimitiveShape::Quad, mist, Vec3(1, 0, 8));
  shape(loop.scene(), PrimitiveShape::Quad, candy, Vec3(-1, 0, 9));

  const auto& blended = gather().blended();
  ASSERT_EQ(blended.size(), 2u);
  EXPECT_EQ(blended[0].material, &glass) << "its farthest is farther";
  EXPECT_EQ(blended[1].material, &mist);
  std::vector<float> order;
  // firstInstance offsets into the array the batches share, and column 3 of an instance matrix is
  // its position. z must fall, because blending needs the farther surface drawn first.
  for (std::uint32_t i = 0; i < blended[0].instanceCount; ++i)
    order.push_back(queue.instances()[blended[0].firstInstance + i][3].z);
  EXPECT_EQ(order, (std::vector<float>{10, 7, 5}));
  EXPECT_EQ(queue.opaque().size(), 1u);
}

TEST_F(DrawQueueTest, ShadowsLieOnTheHighestTopBelowAndFadeAway) {
  shape(loop.scene(), PrimitiveShape::Box, candy, Vec3(0, -0.5f, 10), Vec3(10, 1, 10));  // top 0
  shape(loop.scene(), PrimitiveShape::Box, candy, Vec3(2, 0.5f, 10), Vec3(2, 1, 2));     // top 1
  auto ball = [&](Vec3 at) {
    shape(loop.scene(), PrimitiveShape::Sphere, candy, at).castsBlobShadow = true;
  };
  ball(Vec3(2, 1.5f, 10));   // resting on the platform
  ball(Vec3(-2, 0.5f, 10));  // resting on the ground
  ball(Vec3(-3, 1.5f, 10));  // a ball's height above the ground
  // The platform covers x from 1 to 3, so this ball is over the ground, with its lowest point 4.5
  // up.
  ball(Vec3(0, 5, 10));      // too high to leave a mark
  ball(Vec3(8, 0.5f, 10));   // over no ground at all
  shape(loop.scene(), PrimitiveShape::Sphere, candy, Vec3(-4, 0.5f, 10));  // casts none

  auto shadows = gather().shadows();
  ASSERT_EQ(shadows.size(), 3u);
  std::sort(shadows.begin(), shadows.end(),
            [](const auto& a, const auto& b) { return a.center.x > b.center.x; });
  EXPECT_EQ(shadows[0].center, Vec3(2, 1, 10));
  EXPECT_EQ(shadows[1].center, Vec3(-2, 0, 10));
  EXPECT_EQ(shadows[2].center, Vec3(-3, 0, 10));
  EXPECT_FLOAT_EQ(shadows[0].strength, shadows[1].strength) << "resting balls: the full shadow";
  EXPECT_LT(shadows[2].strength, shadows[1].strength) << "fainter higher up";
  EXPECT_GT(shadows[2].radius, shadows[1].radius) << "and wider";
  EXPECT_GT(shadows[1].radius, 0.5f) << "wider than the ball, so it shows round it";
}

TEST_F(DrawQueueTest, TheStrongestSunAndTheNearestLampsLight) {
  light(platform::LightKind::Directional, Vec3(0), 0.5f);
  light(platform::LightKind::Directional, Vec3(0), 1.2f, Color(1, 1, 0, 1));
  light(platform::LightKind::Directional, Vec3(0), 5.0f).enabled = false;
  // The range doubles as a label: it equals the distance, so pointRange shows which lamps were
  // kept. Lamp 2 is off, and lamp 6 is the farthest of five for four places.
  for (int d = 1; d <= 6; ++d) {
    platform::Light& lamp =
        light(platform::LightKind::Point, Vec3(0, 0, static_cast<float>(d)), 1.0f);
    lamp.range = static_cast<float>(d);
    if (d == 2) lamp.enabled = false;
  }
  const platform::FrameLights& l = gather().lights();
  // Colour times intensity of the strongest enabled sun, 1.2 * (1, 1, 0); the one at 5.0 is off.
  EXPECT_EQ(l.keyColor, Vec3(1.2f, 1.2f, 0.0f));
  EXPECT_NEAR(l.keyDirection.y, -1.0f, 1e-5f);
  ASSERT_EQ(l.pointCount, 4);
  EXPECT_EQ(l.pointRange, (std::array<float, 4>{1, 3, 4, 5})) << "nearest first, none disabled";
}

}  // namespace

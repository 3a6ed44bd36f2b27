// Camera conversions, headless: they are math on the camera's pose, field of view and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/display/display.h"
#include "platform/render/camera.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace {

using platform::Camera;
using platform::Vec3;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }
  void TearDown() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }

  Camera& camera(Vec3 position, Vec3 degrees, float fov = 60.0f) {
    platform::Object& o = loop.scene().createObject("Main Camera");
    o.node().setPosition(position);
    o.node().setLocalEulerAngles(degrees);
    Camera& c = o.addComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }

  platform::FrameLoop loop;
};

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

TEST_F(CameraTest, KnownPointsLandWhereTheyShould) {
  const Camera& c = camera(Vec3(0.0f), Vec3(0.0f));
  // Straight ahead: the middle of the screen, as deep as it is far.
  expectNear(c.worldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-3f, "ahead");
  // On the far plane's edge of the view: the top edge of the screen (origin lower left).
  const float topAtTen = 10.0f * std::tan(glm::radians(30.0f));
  expectNear(c.worldToScreenPoint({0, topAtTen, 10}), {540, 1920, 10}, 1e-2f, "top edge");
  // The aspect comes from the screen: the right edge is topAtTen * 1080 / 1920 across.
  expectNear(c.worldToScreenPoint({topAtTen * 1080.0f / 1920.0f, 0, 10}), {1080, 960, 10}, 1e-2f,
             "right edge");
  EXPECT_LT(c.worldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, DepthIsDistanceAlongTheViewNotToThePoint) {
  const Camera& c = camera(Vec3(0.0f), Vec3(0.0f));
  EXPECT_NEAR(c.worldToScreenPoint({3, -2, 7}).z, 7.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
  struct Case {
    Vec3 position, degrees;
    float fov;
    int width, height;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, 1080, 1920},
      {{0, 7.5f, -9}, {27, 0, 0}, 55, 540, 960},   // the demo's camera
      {{3, 2, 1}, {10, 200, 15}, 40, 1920, 1080},  // turned round and rolled, landscape
      {{-4, 1, 8}, {-30, 45, 0}, 90, 64, 64},
  };
  const Vec3 points[] = {{0, 0, 20}, {1.5f, -0.5f, 12}, {-3, 2, 30}, {0.2f, 6, -2}};
  for (const Case& k : cases) {
    platform::setDisplay(platform::plainDisplay(k.width, k.height));
    const Camera& c = camera(k.position, k.degrees, k.fov);
    for (const Vec3& p : points) {
      const Vec3 screen = c.worldToScreenPoint(p);
      if (screen.z <= c.nearClip) continue;  // behind this camera: no pixel to go back from
      expectNear(c.screenToWorldPoint(screen), p, 1e-3f * glm::length(p - k.position),
                 "round trip");
    }
    // And the other way: a pixel and a depth, out and back.
    const Vec3 pixel(static_cast<float>(k.width) * 0.25f, static_cast<float>(k.height) * 0.8f, 14);
    expectNear(c.worldToScreenPoint(c.screenToWorldPoint(pixel)), pixel, 1e-2f, "pixel trip");
  }
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = camera(Vec3(0.0f), Vec3(0.0f));
  Camera& tagged = camera(Vec3(1.0f), Vec3(0.0f));
  EXPECT_EQ(Camera::main(), &first);
  tagged.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.object().setActive(false);
  EXPECT_EQ(Camera::main(), &first);
  loop.scene().destroyNow(first.object());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

namespace {

bool sameBits(const platform::Mat4& a, const platform::Mat4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A camera keeps its projection while what makes it stays: after any change (its lens, the
// screen's shape, a negative zero) its view is bit for bit a fresh camera's with the same settings.
TEST_F(CameraTest, AViewAfterChangesIsAFreshCamerasViewToTheBit) {
  struct Case {
    const char* what;
    std::function<void(Camera&)> change;
    float fieldOfViewBefore = 60.0f;  // the kept camera's, while its first views are made
  };
  const Case cases[] = {
      {"nothing", [](Camera&) {}},
      {"a wider field of view", [](Camera& c) { c.fieldOfView = 75.0f; }},
      {"a nearer near clip", [](Camera& c) { c.nearClip = 0.05f; }},
      {"a farther far clip", [](Camera& c) { c.farClip = 4000.0f; }},
      {"a field of view of zero turned negative", [](Camera& c) { c.fieldOfView = -0.0f; }, 0.0f},
      {"a landscape screen",
       [](Camera&) { platform::setDisplay(platform::plainDisplay(1920, 1080)); }},
      {"a turn",
       [](Camera& c) {
         c.node().setLocalEulerAngles({10.0f, -30.0f, 2.0f});
       }},
  };
  for (const Case& c : cases) {
    platform::setDisplay(platform::plainDisplay(1080, 1920));
    Camera& kept = camera({0.3f, 4.1f, -7.7f}, {12.0f, 3.0f, 0.0f}, c.fieldOfViewBefore);
    for (int i = 0; i < 3; ++i) kept.view();
    c.change(kept);
    Camera& fresh = camera({0.3f, 4.1f, -7.7f}, {12.0f, 3.0f, 0.0f});
    c.change(fresh);
    EXPECT_TRUE(sameBits(kept.view().viewProjection, fresh.view().viewProjection)) << c.what;
    EXPECT_TRUE(
        sameBits(kept.projectionMatrix(kept.aspect()), fresh.projectionMatrix(fresh.aspect())))
        << c.what;
    loop.scene().destroyNow(kept.object());
    loop.scene().destroyNow(fresh.object());
  }
}

}  // namespace

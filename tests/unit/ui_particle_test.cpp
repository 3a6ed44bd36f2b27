// The screen particle: a wait, then the same share of the remaining way every frame, whatever
// the frame rate, gone within a unit of its target; ShowAround scatters them about a point.
#include "ui/ui_particle.h"

#include <gtest/gtest.h>

#include "loop_support.h"
#include "platform/core/random.h"

namespace {

using fizzrun::UIParticle;
using fizzrun_test::FunctionBlueprint;
using fizzrun_test::runFrames;
using platform::Vec3;

TEST(UIParticle, ReachesItsTargetInTheSameFramesAtAnyFrameRate) {
  for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
    SCOPED_TRACE(dt);
    platform::FrameLoop loop;
    platform::Object& o = loop.scene().createObject("Particle");
    auto& particle = o.addComponent<UIParticle>();
    particle.targetPosition = Vec3(100.0f, 0.0f, 0.0f);
    particle.delay = 0.5f;
    const platform::ObjectRef ref = o.ref();
    // The wait: half a second, in frames of this rate.
    runFrames(loop, static_cast<int>(0.5f / dt) - 1, dt);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->node().position(), Vec3(0.0f));
    int frames = 0;
    while (ref && frames < 200) {
      runFrames(loop, 1, dt);
      ++frames;
    }
    // 0.9^n x 100 <= 1 from the 44th step on, plus the frames in which the wait runs out:
    // the same count at every rate, never a count in seconds.
    EXPECT_GE(frames, 44);
    EXPECT_LE(frames, 47);
  }
}

TEST(UIParticle, ShowAroundScattersCopiesWithinTheRadiusHeadingForTheTarget) {
  platform::seedRandom(3);
  platform::FrameLoop loop;
  platform::Object& parent = loop.scene().createObject("Parent");
  const FunctionBlueprint prefab(
      [](platform::Scene& scene, platform::Node* under) -> platform::Object& {
        platform::Object& o = scene.createObject("Spark", under);
        o.addComponent<UIParticle>();
        return o;
      });
  UIParticle::ShowAround(prefab, parent.node(), Vec3(5.0f, 6.0f, 0.0f), 12, 40.0f);
  ASSERT_EQ(parent.node().childCount(), 12);
  for (int i = 0; i < 12; ++i) {
    const platform::Object& spark = parent.node().child(i)->object();
    const UIParticle& p = *spark.getComponent<UIParticle>();
    EXPECT_TRUE(spark.activeSelf());
    EXPECT_EQ(p.targetPosition, Vec3(5.0f, 6.0f, 0.0f));
    EXPECT_GE(p.delay, 0.5f);
    EXPECT_LE(p.delay, 0.8f);
    const Vec3 at = spark.node().localPosition();
    EXPECT_LE(at.x * at.x + at.y * at.y, 40.0f * 40.0f + 1e-3f);
    EXPECT_EQ(at.z, 0.0f);
  }
}

}  // namespace

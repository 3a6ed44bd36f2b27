// Particle systems: emission over time, lifetimes, cycles, the multipliers read at emission,
// gravity, stopping, seeded runs and the shared material's colour, headless; then drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/random.h"
#include "platform/display/display.h"
#include "platform/picture/draw_list.h"
#include "platform/platform_components.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "render_support.h"

namespace {

using platform::ParticleSystem;
using platform::Vec3;

// Drives particle systems by hand and counts or reads their particles, then draws some and reads
// the pixels back. Most tests take a quiet system from system(), change the few settings under
// test, call Play() and step it with advance(); the first one lets the frame loop start and step
// it instead. The random generator is shared by the whole program, so the fixture seeds it before
// each test. The drawing tests use their own fixture, which needs an offscreen window and a main
// camera.
class RenderParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registerPlatformComponents();
    platform::seedRandom(5);
  }

  // A system that waits to be played, emitting only at its rate, nothing pulling on it.
  ParticleSystem& system() {
    // Each call makes a new object, so a test can hold several systems side by side in the same
    // scene.
    platform::Object& o = loop.scene().createObject("Emitter");
    ParticleSystem& p = o.addComponent<ParticleSystem>();
    p.playOnSetUp = false;
    p.emissionRate = 10.0f;
    // A lifetime and a cycle of 100 s outlast every test here, so nothing expires and no cycle
    // ends unless a test shortens them.
    p.startLifetime = 100.0f;
    p.duration = 100.0f;
    return p;
  }

  platform::FrameLoop loop;
};

TEST_F(RenderParticleTest, EmitsAtItsRateAndItsBurstInScaledFrameTime) {
  ParticleSystem& p = system();
  p.burstCount = 3;
  // Turned back on here, so the system starts by itself in the first frame, without a call to
  // Play().
  p.playOnSetUp = true;
  // A frame of no length starts the system but gives the rate no time to emit, which leaves the
  // burst alone to be counted.
  loop.runFrame(0.0f);
  EXPECT_TRUE(p.isPlaying);
  EXPECT_EQ(p.particleCount, 3) << "the burst comes with the cycle's start";

  // Ten a second, fractions carried from frame to frame: 60 frames of 1/60 s give ten.
  for (int i = 0; i < 60; ++i) loop.runFrame(1.0f / 60.0f);
  EXPECT_EQ(p.particleCount, 13);

  // Half speed: a real second is half a scaled one.
  platform::time().timeScale = 0.5f;
  // 60 frames of 1/60 s at half speed make 0.5 s, so five more come: 13 + 5 = 18.
  for (int i = 0; i < 60; ++i) loop.runFrame(1.0f / 60.0f);
  platform::time().timeScale = 1.0f;
  EXPECT_EQ(p.particleCount, 18);

  // Never more than the store holds.
  p.maxParticles = 20;
  // Playing again adds another burst to the 18 alive, and ten seconds at the rate would add 100
  // more: 121 in all, held to 20.
  p.Play();
  p.advance(10.0f);
  EXPECT_EQ(p.particleCount, 20);
}

TEST_F(RenderParticleTest, ParticlesExpireAtTheEndOfTheirLifetime) {
  ParticleSystem& p = system();
  p.startLifetime = 0.5f;
  p.emissionRate = 0.0f;
  p.burstCount = 4;
  p.Play();
  // The two steps stop just before and just after the half second: 0.49 s, then 0.51 s.
  p.advance(0.49f);
  EXPECT_EQ(p.particleCount, 4);
  p.advance(0.02f);
  EXPECT_EQ(p.particleCount, 0);
}

TEST_F(RenderParticleTest, ACycleEndsEmissionUnlessItLoops) {
  struct Case {
    bool looping;
    bool playingAfter;
    int count;  // after 2.5 s of a 1 s cycle at 10 a second with a burst of 5
  };
  // One cycle gives 5 + 10 = 15. Looping, the burst comes at 0, 1 and 2 s, and the rate adds 25
  // over 2.5 s, so 15 + 25 = 40.
  for (const Case& k : {Case{false, false, 15}, Case{true, true, 5 * 3 + 25}}) {
    ParticleSystem& p = system();
    p.duration = 1.0f;
    p.looping = k.looping;
    p.burstCount = 5;
    p.Play();
    for (int i = 0; i < 25; ++i) p.advance(0.1f);
    EXPECT_EQ(p.isPlaying, k.playingAfter) << "looping " << k.looping;
    EXPECT_EQ(p.particleCount, k.count) << "looping " << k.looping;
  }
}

TEST_F(RenderParticleTest, MultipliersApplyToParticlesEmittedAfterTheChange) {
  ParticleSystem& p = system();
  p.startSpeed = 4.0f;
  p.startSize = 0.5f;
  p.coneAngle = 0.0f;  // straight up
  p.emissionRate = 0.0f;
  p.burstCount = 1;
  p.Play();
  p.startSpeedMultiplier = 2.0f;
  p.startSizeMultiplier = 3.0f;
  // Play() on a system already playing emits a new burst and keeps what is flying, so particle 0
  // dates from before the change and particle 1 from after it.
  p.Play();
  ASSERT_EQ(p.particleCount, 2);
  EXPECT_NEAR(p.velocity(0).y, 4.0f, 1e-5f) << "already flying: unchanged";
  EXPECT_NEAR(p.particle(0).size, 0.5f, 1e-5f);
  EXPECT_NEAR(p.velocity(1).y, 8.0f, 1e-5f);
  EXPECT_NEAR(p.particle(1).size, 1.5f, 1e-5f);
}

TEST_F(RenderParticleTest, GravityModifierPullsDownOrUpAndTurnedEmittersAimTheCone) {
  for (float modifier : {1.0f, -0.5f, 0.0f}) {
    ParticleSystem& p = system();
    // With no starting speed, the velocity after one second is gravity's share alone. A modifier
    // of -0.5 must therefore give an upward speed of half kGravity.
    p.startSpeed = 0.0f;
    p.gravityModifier = modifier;
    p.emissionRate = 0.0f;
    p.burstCount = 1;
    p.Play();
    p.advance(1.0f);
    EXPECT_NEAR(p.velocity(0).y, -ParticleSystem::kGravity * modifier, 1e-4f) << modifier;
  }
  // A cone on an object turned on its side fires along the turned up axis.
  ParticleSystem& side = system();
  side.node().setLocalEulerAngles(Vec3(0.0f, 0.0f, -90.0f));
  side.coneAngle = 0.0f;
  side.emissionRate = 0.0f;
  side.burstCount = 1;
  side.Play();
  const Vec3 v = side.velocity(0);
  EXPECT_NEAR(glm::length(v), side.startSpeed, 1e-4f);
  // The length already equals the start speed, so finding all of it on x leaves nothing for y or
  // z. The absolute value accepts either direction along the axis.
  EXPECT_NEAR(std::abs(v.x), side.startSpeed, 1e-4f);
}

TEST_F(RenderParticleTest, StopHaltsEmissionAndLetsTheLivingFinish) {
  ParticleSystem& p = system();
  p.startLifetime = 1.0f;
  p.Play();
  p.advance(0.5f);
  const int before = p.particleCount;
  EXPECT_EQ(before, 5);
  p.Stop();
  EXPECT_FALSE(p.isPlaying);
  // The oldest particle is at most 0.8 s old here, within its one second. The next step takes even
  // the youngest past its end.
  p.advance(0.3f);
  EXPECT_EQ(p.particleCount, before) << "no new ones, none expired yet";
  p.advance(1.0f);
  EXPECT_EQ(p.particleCount, 0);
  p.advance(1.0f);
  EXPECT_EQ(p.particleCount, 0);
}

TEST_F(RenderParticleTest, EmittingLeavesTheRunsOwnDrawsAsTheyWere) {
  // A spray of bubbles more or fewer must not change what the seed decides in the game.
  auto nextDraws = [this](int burst) {
    // Reseeded on every call, so the six draws can differ only if emitting took numbers from the
    // shared generator.
    platform::seedRandom(8);
    ParticleSystem& p = system();
    p.burstCount = burst;
    p.Play();
    p.advance(0.5f);
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) out.push_back(platform::rng().range(0, 1000));
    return out;
  };
  // This run still emits at its rate; only the burst is zero. The comparison is therefore between
  // burst sizes, up to 400 particles at once.
  const std::vector<int> none = nextDraws(0);
  EXPECT_EQ(nextDraws(40), none);
  EXPECT_EQ(nextDraws(400), none);
}

TEST_F(RenderParticleTest, TheSameSeedGivesTheSameParticles) {
  auto run = [this](std::uint64_t seed) {
    // Seeding comes before the system is made and played, so whatever it takes from the seed is
    // the same in both runs. Systems left in the scene by earlier runs must not matter either.
    platform::seedRandom(seed);
    ParticleSystem& p = system();
    p.shape = platform::ParticleShape::Sphere;
    p.burstCount = 8;
    p.Play();
    p.advance(0.25f);
    std::vector<Vec3> at;
    for (int i = 0; i < p.particleCount; ++i) at.push_back(p.particle(i).position);
    return at;
  };
  const std::vector<Vec3> first = run(42);
  EXPECT_EQ(first, run(42));
  // Without this, positions that ignored the seed altogether would pass the check above.
  EXPECT_NE(first, run(43));
}

TEST_F(RenderParticleTest, ColourComesFromTheSharedMaterialAndFadesOverLife) {
  platform::Material shared;
  shared.color = platform::Color(1.0f, 0.5f, 0.0f, 0.8f);
  ParticleSystem& a = system();
  ParticleSystem& b = system();
  for (ParticleSystem* p : {&a, &b}) {
    p->material = platform::AssetRef<platform::Material>(&shared);
    p->startLifetime = 2.0f;
    p->emissionRate = 0.0f;
    p->burstCount = 1;
    p->endAlpha = 0.0f;
    p->endSize = 2.0f;
    p->Play();
  }
  b.tints = {platform::Color(0.5f, 1.0f, 1.0f, 1.0f)};
  // The particle from the first Play() was emitted before the tint was set. Clearing and playing
  // again gives b one that was emitted with it.
  b.Clear();
  b.Play();
  // Only a moves on, to half of its two seconds: alpha 0.8 * 0.5 = 0.4. b's particle stays at age
  // zero, with its full alpha.
  a.advance(1.0f);
  EXPECT_EQ(a.particle(0).color, platform::Color(1.0f, 0.5f, 0.0f, 0.4f)) << "half faded";
  EXPECT_NEAR(a.particle(0).size, 0.3f, 1e-5f) << "halfway from its start size to twice it";

  // One change to the material recolours every system that uses it.
  a.sharedMaterial().color = platform::Color(0.0f, 1.0f, 0.0f, 1.0f);
  // The colour follows the material even for a particle already alive, while its fade is kept:
  // alpha 1 * 0.5.
  EXPECT_EQ(a.particle(0).color, platform::Color(0.0f, 1.0f, 0.0f, 0.5f));
  // b's tint cuts only red, and this green has none, so the tint cannot show. The white set next
  // makes it visible.
  EXPECT_EQ(b.particle(0).color, platform::Color(0.0f, 1.0f, 0.0f, 1.0f));
  b.sharedMaterial().color = platform::Color(1.0f);
  EXPECT_EQ(b.particle(0).color, platform::Color(0.5f, 1.0f, 1.0f, 1.0f)) << "times its tint";
}

// Drawn: camera-facing quads in the material's colour, every system in one call.
class RenderParticleGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here keeps the test body from running, but TearDown() still does, so it must not
    // rely on anything set up below.
    FIZZRUN_NEED_GL();
    platform::registerPlatformComponents();
    // The display gets the same size as the rendered frame, so a screen point from the camera can
    // be used directly as a pixel position.
    platform::setDisplay(platform::plainDisplay(fizzrun_test::kGlSize, fizzrun_test::kGlSize));
    platform::Object& eye = loop.scene().createObject("Main Camera");
    eye.addComponent<platform::Camera>().backgroundColor = platform::Color(0, 0, 0, 1);
  }
  void TearDown() override { platform::setDisplay(platform::plainDisplay(1080, 1920)); }

  // One still particle, its quad two units wide, facing the camera.
  ParticleSystem& still(Vec3 at, const platform::Material& m, platform::ParticleLook look) {
    platform::Object& o = loop.scene().createObject("Still");
    o.node().setPosition(at);
    ParticleSystem& p = o.addComponent<ParticleSystem>();
    p.playOnSetUp = false;
    p.emissionRate = 0.0f;
    p.burstCount = 1;
    p.startSpeed = 0.0f;
    p.startSize = 2.0f;
    // With no radius and no speed the particle sits exactly on its object, and an end alpha of 1
    // keeps its colour from fading, so pixels can be checked at known places.
    p.radius = 0.0f;
    p.startLifetime = 10.0f;
    p.endAlpha = 1.0f;
    p.look = look;
    // The reference points at the caller's material, which must outlive the draws; recolouring it
    // later relies on the same link.
    p.material = platform::AssetRef<platform::Material>(&m);
    p.Play();
    return p;
  }
  std::vector<std::uint8_t> draw() {
    platform::Renderer& r = *fizzrun_test::GlRig::get().renderer;
    r.drawFrame({fizzrun_test::kGlSize, fizzrun_test::kGlSize}, {});
    return r.readPixels({fizzrun_test::kGlSize, fizzrun_test::kGlSize});
  }
  static fizzrun_test::Rgb at(const std::vector<std::uint8_t>& pixels, const Vec3& world) {
    const Vec3 p = platform::Camera::main()->worldToScreenPoint(world);
    return fizzrun_test::pixelAt(pixels, fizzrun_test::kGlSize, static_cast<int>(p.x),
                                 static_cast<int>(p.y));
  }

  platform::FrameLoop loop;
};

TEST_F(RenderParticleGlTest, ParticlesDrawInTheirSharedMaterialsColourInOneCall) {
  using fizzrun_test::bytes;
  using fizzrun_test::near;
  platform::Material red;
  red.color = platform::Color(1, 0, 0, 1);
  still(Vec3(-1.5f, 0, 8), red, platform::ParticleLook::Square);
  still(Vec3(1.5f, 0, 8), red, platform::ParticleLook::Dot);
  auto pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-1.5f, 0, 8)), bytes(1, 0, 0))) << "square's middle";
  EXPECT_TRUE(near(at(pixels, Vec3(1.5f, 0, 8)), bytes(1, 0, 0))) << "dot's middle";
  // A ring a little wider than the quad's half: a square at any spin pokes its four corners
  // through it and leaves the rest dark; a dot leaves all of it dark.
  auto redOnRing = [&](Vec3 centre) {
    int red = 0;
    for (int i = 0; i < 72; ++i) {
      // 72 samples, one every 5 degrees, go once round the ring.
      const float a = glm::radians(5.0f * static_cast<float>(i));
      red += near(at(pixels, centre + Vec3(1.2f * std::cos(a), 1.2f * std::sin(a), 0)),
                  bytes(1, 0, 0))
                 ? 1
                 : 0;
    }
    return red;
  };
  // The half width is 1 and a corner reaches about 1.41, so a ring of 1.2 lies inside the square
  // for about 23 degrees at each corner. That is some 18 of the 72 samples; the bounds are wide
  // because samples fall on whole pixels.
  const int squareCorners = redOnRing(Vec3(-1.5f, 0, 8));
  EXPECT_GE(squareCorners, 8) << "the square's corners";
  EXPECT_LE(squareCorners, 30) << "and its sides within the ring";
  EXPECT_EQ(redOnRing(Vec3(1.5f, 0, 8)), 0) << "outside the dot";
  // Two systems with different looks but one material must still come out as a single draw call.
  EXPECT_EQ(fizzrun_test::GlRig::get().renderer->stats().drawCalls, 1);

  // Only the material is touched. The systems are neither replayed nor stepped before the second
  // draw.
  red.color = platform::Color(0, 1, 0, 1);
  pixels = draw();
  EXPECT_TRUE(near(at(pixels, Vec3(-1.5f, 0, 8)), bytes(0, 1, 0))) << "recoloured by its material";
  EXPECT_TRUE(near(at(pixels, Vec3(1.5f, 0, 8)), bytes(0, 1, 0)));
}

}  // namespace

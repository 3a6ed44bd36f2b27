// Hammers, saw blades and fall obstacles on the game's own hazard templates: what each does to
// the ball count and when, where it stands across the track, and the authored numbers that
// content refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio_support.h"
#include "content_support.h"
#include "data/data.h"
#include "game/game_components.h"
#include "game_content_suite.h"
#include "loop_support.h"
#include "pieces/enemy_behavior.h"
#include "pieces/fall_obstacle_behavior.h"
#include "pieces/saw_blade_behavior.h"
#include "platform/content/assets.h"
#include "platform/content/template.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume.h"
#include "platform/render/particle_system.h"
#include "platform/scene/node.h"
#include "temp_folder.h"

namespace fizzrun_test {
namespace {

using fizzrun::EnemyBehavior;
using fizzrun::SawBladeBehavior;
using Side = fizzrun::GameDataTypes::LevelPiecePosition;
using platform::Vec3;

class HazardTest : public GameContentSuite {
 protected:
  void SetUp() override {
    GameContentSuite::SetUp();
    platform::seedRandom(3);
  }

  platform::Object& make(const std::string& name, float z = 0.0f) {
    const platform::Template* blueprint = platform::assets().find<platform::Template>(name);
    EXPECT_NE(blueprint, nullptr) << name;
    platform::Object& o = loop.scene().instantiate(*blueprint, nullptr);
    Vec3 p = o.node().position();
    p.z = z;
    o.node().setPosition(p);
    return o;
  }
  // The player as the game scene has it: tagged, on the player's layer, a sphere of 0.5, far
  // from everything until a test moves it.
  platform::Object& makePlayer() {
    platform::Object& player = loop.scene().createObject("Player");
    player.setTag("Player");
    player.setLayer(8);
    player.node().setPosition(kAway);
    auto& sphere = player.addComponent<platform::SphereVolume>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    return player;
  }
  void frames(int n, float dt = kFrame) { runFrames(loop, n, dt); }
  std::int32_t& balls() { return data.PlayerData().playerBalls; }

  static inline const Vec3 kAway{0.0f, 0.5f, -50.0f};
};

TEST_F(HazardTest, AHammerHitTakesItsDamageOnceAndNeverLeavesFewerThanOneBall) {
  struct Case {
    const char* what;
    std::int32_t count;
    std::int32_t damage;
    std::int32_t after;
  };
  const Case cases[] = {
      {"5 from 12", 12, 5, 7},
      {"5 from 3 leaves 1", 3, 5, 1},
      {"a count of 0 after a shape wall comes back to 1", 0, 5, 1},
      {"no damage", 4, 0, 4},
      {"a damage past any count", 1000, INT32_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyBehavior& hammer = *make("Hammer").getComponent<EnemyBehavior>();
    hammer.damageAmount = c.damage;
    frames(1);
    hammer.isDamaging = true;
    hammer.PlayerIn();
    balls() = c.count;
    hammer.GotHit();
    EXPECT_EQ(balls(), c.after);
    EXPECT_TRUE(hammer.isDead);
    // However long the player stays under it, and however often the head comes down again.
    balls() = c.count;
    frames(240);
    EXPECT_EQ(balls(), c.count);
  }
}

TEST_F(HazardTest, AHammerIsHarmlessOutsideItsWindowAndHitsTheFrameAfterItTurnsDangerous) {
  EnemyBehavior& hammer = *make("Hammer").getComponent<EnemyBehavior>();
  hammer.damageAmount = 5;
  platform::Object& player = makePlayer();
  frames(1);
  const Vec3 hit = hammer.object().node().position() + Vec3(0.0f, 0.5f, 0.0f);
  // Wait for a harmless moment, then pass through while it lasts.
  int guard = 0;
  while (hammer.isDamaging && guard++ < 600) frames(1);
  ASSERT_FALSE(hammer.isDamaging);
  balls() = 20;
  player.node().setPosition(hit);
  frames(1);
  EXPECT_TRUE(hammer.isPlayerIn);
  player.node().setPosition(kAway);
  frames(1);
  EXPECT_FALSE(hammer.isPlayerIn);
  EXPECT_EQ(balls(), 20) << "in and out while the head was up";
  // Now stay inside while it is harmless: the head turns dangerous during the slam in the
  // routine pass, after the frame's step has asked for a hit, so the hit lands one frame later.
  while (hammer.isDamaging && guard++ < 600) frames(1);
  player.node().setPosition(hit);
  guard = 0;
  while (!hammer.isDamaging && guard++ < 600) {
    frames(1);
    if (!hammer.isDamaging) {
      EXPECT_EQ(balls(), 20);
    }
  }
  ASSERT_TRUE(hammer.isDamaging);
  EXPECT_EQ(balls(), 20) << "dangerous since this frame's routine pass";
  frames(1);
  EXPECT_EQ(balls(), 15);
}

TEST_F(HazardTest, AHammerSwingsLiftSlamAndRestWithSparksAtEachSlam) {
  EnemyBehavior& hammer = *make("Hammer").getComponent<EnemyBehavior>();
  platform::Node& head = *hammer.hammer->node().child(0);
  const platform::Quat rest = head.rotation();
  auto* sparks = hammer.sparks.get();
  ASSERT_NE(sparks, nullptr);
  frames(1);
  // Within one whole swing (1.33 s lift, 0.2 s slam, 0.3 s rest) the head is raised straight up
  // once and comes back to rest with the sparks flying.
  bool raised = false, slammedWithSparks = false;
  for (int i = 0; i < 2 * 110; ++i) {
    frames(1);
    const float toUp = std::abs(glm::dot(head.rotation(), platform::kIdentity));
    const float toRest = std::abs(glm::dot(head.rotation(), rest));
    if (toUp > 0.9999f) raised = true;
    if (raised && toRest > 0.9999f && sparks->particleCount > 0) slammedWithSparks = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(slammedWithSparks);
}

TEST_F(HazardTest, ALeftHammerStandsMirroredWithItsHeadSwingingTheOtherWay) {
  EnemyBehavior& right = *make("Hammer").getComponent<EnemyBehavior>();
  EnemyBehavior& left = *make("Hammer").getComponent<EnemyBehavior>();
  left.piecePosition = Side::Left;
  // Seen before the first frame, which lifts the heads.
  const Vec3 armBefore = left.hammer->node().localPosition();
  frames(1);
  EXPECT_FLOAT_EQ(right.node().localPosition().x, 1.56f);
  EXPECT_FLOAT_EQ(left.node().localPosition().x, -1.56f);
  EXPECT_FLOAT_EQ(left.hammer->node().localPosition().x, -armBefore.x);
  EXPECT_FLOAT_EQ(right.hammer->node().localPosition().x, armBefore.x);
  // Through a whole swing each head leans towards the middle of the road: the right one
  // towards -x, the left one towards +x.
  float rightMost = 0.0f, leftMost = 0.0f;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const Vec3 r = right.hammer->node().child(0)->rotation() * Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 l = left.hammer->node().child(0)->rotation() * Vec3(0.0f, 1.0f, 0.0f);
    EXPECT_LE(r.x, 1e-5f);
    EXPECT_GE(l.x, -1e-5f);
    rightMost = std::min(rightMost, r.x);
    leftMost = std::max(leftMost, l.x);
  }
  EXPECT_NEAR(rightMost, -1.0f, 1e-4f) << "at rest it lies flat";
  EXPECT_NEAR(leftMost, 1.0f, 1e-4f);
}

TEST_F(HazardTest, ASawCutsTenOnEntryAndEveryIntervalWhileThePlayerStays) {
  // A sixteenth of a second divides the interval exactly, so the cuts fall on whole frames.
  constexpr float kDt = 0.0625f;
  SawBladeBehavior& saw = *make("SawBlade").getComponent<SawBladeBehavior>();
  saw.damageInterval = 0.5f;
  platform::Object& player = makePlayer();
  frames(1, kDt);
  EXPECT_FLOAT_EQ(saw.node().localPosition().x, 1.66f);
  EXPECT_FLOAT_EQ(saw.node().localPosition().y, 0.32f);
  balls() = 100;
  // 1.2 s inside: cuts on entry, after 0.5 s and after 1.0 s.
  player.node().setPosition(saw.node().position());
  frames(1, kDt);
  EXPECT_EQ(balls(), 90) << "the first cut in the frame of the entry";
  frames(18, kDt);
  EXPECT_EQ(balls(), 70);
  player.node().setPosition(kAway);
  frames(1, kDt);
  EXPECT_EQ(balls(), 70);
  frames(20, kDt);
  EXPECT_EQ(balls(), 70) << "nothing while outside";
  // Back in: at once again, whatever was left of the interval.
  player.node().setPosition(saw.node().position());
  frames(1, kDt);
  EXPECT_EQ(balls(), 60);
  // A count of 10 or fewer, or of 0 after a shape wall, leaves 1.
  for (const std::int32_t count : {10, 3, 0}) {
    balls() = count;
    frames(8, kDt);
    EXPECT_EQ(balls(), 1) << count;
  }
}

TEST_F(HazardTest, ASawsBladesSpinAboutTheirOwnAxis) {
  SawBladeBehavior& saw = *make("SawBlade").getComponent<SawBladeBehavior>();
  saw.rotateSpeed = 90.0f;
  frames(1);
  const platform::Quat before = saw.blades->localRotation();
  frames(30);  // half a second: 45 degrees about the blades' -z
  const platform::Quat turn = glm::inverse(before) * saw.blades->localRotation();
  const Vec3 e = platform::toEulerDegrees(turn);
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.y, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 360.0f - 45.0f, 1e-2f);
}

TEST_F(HazardTest, AFallObstacleStandsAtItsSideAsSoonAsItIsMade) {
  auto& fall = *make("FallObstacle").getComponent<fizzrun::FallObstacleBehavior>();
  EXPECT_FLOAT_EQ(fall.node().localPosition().x, 2.2f) << "placed on creation, before any frame";
  fall.piecePosition = Side::Left;
  fall.PlacePos();
  EXPECT_FLOAT_EQ(fall.node().localPosition().x, -2.2f);
}

TEST(HazardContent, NumbersThatWouldTurnACutIntoSomethingElseStopLoadingWithOneLine) {
  fizzrun::registerGameComponents();
  struct Case {
    const char* component;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type": "SawBladeBehavior", "damageInterval": 0})",
       "SawBladeBehavior.damageInterval: must be above 0, got 0"},
      {R"({"type": "SawBladeBehavior", "damageInterval": -0.5})",
       "SawBladeBehavior.damageInterval: must be above 0, got -0.5"},
      {R"({"type": "SawBladeBehavior"})",
       "SawBladeBehavior.damageInterval: not set, and it must be above 0 (its default is 0)"},
      {R"({"type": "EnemyBehavior", "damageAmount": -3})",
       "EnemyBehavior.damageAmount: must be at least 0, got -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    TempFolder dir("hazards", "bad");
    dir.write("project.json", R"({"scenes": ["scenes/game.json"]})");
    dir.write("scenes/game.json", std::string(R"({"objects": [{"id": "h", "name": "Hazard",
        "components": [)") + c.component +
                                      "]}]}");
    const std::string error = loadError(dir.path());
    EXPECT_NE(error.find(std::string("object \"Hazard\", ") + c.expected), std::string::npos)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // What the templates hold loads.
  TempFolder dir("hazards", "good");
  dir.write("project.json", R"({"scenes": ["scenes/game.json"]})");
  dir.write("scenes/game.json", R"({"objects": [{"id": "h", "name": "Hazard", "components": [
      {"type": "SawBladeBehavior", "damageInterval": 0.2},
      {"type": "EnemyBehavior", "damageAmount": 0}]}]})");
  EXPECT_EQ(loadError(dir.path()), "");
}

// A hole with nothing in it is one the ball rolls straight over.
TEST(HazardContent, EveryHoleCutIntoALevelsRoadHoldsAFallObstacle) {
  int holes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kGameContent / "templates")) {
    const std::string name = entry.path().stem().string();
    if (!name.starts_with("Level")) continue;
    SCOPED_TRACE(name);
    const platform::Json level = platform::Json::parse(readText(entry.path()));
    const std::function<void(const platform::Json&, bool)> walk = [&](const platform::Json& objects,
                                                                      bool inObstacle) {
      for (const platform::Json& o : objects) {
        bool obstacle = inObstacle, cutter = false;
        for (const platform::Json& c : o.value("components", platform::Json::array())) {
          obstacle = obstacle || c.value("type", "") == "FallObstacleBehavior";
          cutter = cutter || c.value("type", "") == "CutterBehavior";
        }
        if (cutter) {
          ++holes;
          EXPECT_TRUE(obstacle) << o.value("id", "") << " cuts a hole with no fall obstacle";
        }
        walk(o.value("children", platform::Json::array()), obstacle);
      }
    };
    walk(level["objects"], false);
  }
  EXPECT_GE(holes, 5) << "the fall obstacles of the levels from the sixth on";
}

}  // namespace
}  // namespace fizzrun_test

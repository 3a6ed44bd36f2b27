// Volume groups: the spheres beneath a group's object are bounded together in the step and
// placed one by one only where something reaches the bound. Whatever their carrier, their own
// poses and their settings do, they pair and are told exactly as without the group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "physics_support.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

constexpr int kCrowd = 8, kGates = 9, kCrowdTriggers = 10;
constexpr int kGateCount = 14;

// Two carriers, each with a container of slots holding balls (some a level deeper, some
// straight in the container), cross a field of trigger boxes and spheres. Every frame a seeded
// draw turns balls, moves them within their slots, changes their spheres, disables and
// deactivates them, moves them to another layer or out of the crowd and back, and pulses and
// turns the carriers. Returns every notice, with "frame N" before each frame, and how many
// balls the steps placed (the gates, still, are placed at every step).
struct CrowdRun {
  Log log;
  long ballsPlaced = 0;
};

CrowdRun carriedCrowds(bool grouped, unsigned seed, const LayerMatrix& matrix) {
  CrowdRun run;
  FrameLoop loop;
  physics().install(loop);
  physics().setLayerMatrix(matrix);
  Scene& scene = loop.scene();
  std::mt19937 draw(seed);
  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(draw);
  };
  const auto named = [&](const std::string& name, Node* parent) -> Object& {
    Object& o = scene.createObject(name);
    if (parent) o.node().setParent(parent, false);
    o.addComponent<Listener>(run.log, name);
    return o;
  };

  for (int i = 0; i < kGateCount; ++i) {
    Object& gate = named("gate" + std::to_string(i), nullptr);
    gate.setLayer(kGates);
    gate.node().setPosition({uniform(-1.5f, 1.5f), uniform(-0.5f, 0.5f), 3.0f + 12.0f * i});
    if (i % 3 == 2) {
      auto& v = gate.addComponent<SphereVolume>();
      v.radius = uniform(0.2f, 1.2f);
      v.isTrigger = true;
    } else {
      gate.node().setLocalEulerAngles({0, uniform(-40, 40), uniform(-20, 20)});
      auto& v = gate.addComponent<BoxVolume>();
      v.size = {uniform(0.5f, 4), uniform(0.5f, 2), uniform(0.05f, 0.6f)};
      v.isTrigger = true;
    }
  }

  struct Carrier {
    Object* root;
    Object* container;
  };
  std::vector<Carrier> carriers;
  std::vector<Object*> balls;
  for (int c = 0; c < 2; ++c) {
    Object& root = scene.createObject("carrier" + std::to_string(c));
    root.node().setPosition({c == 0 ? -1.0f : 1.5f, 0, c == 0 ? -2.0f : 40.0f});
    Object& container = scene.createObject("crowd" + std::to_string(c));
    container.node().setParent(&root.node(), false);
    container.node().setLocalScale(Vec3(c == 0 ? 1.0f : 0.7f));
    if (grouped) container.addComponent<VolumeGroup>();
    carriers.push_back({&root, &container});
    for (int i = 0; i < 14; ++i) {
      const std::string name = "ball" + std::to_string(c) + "." + std::to_string(i);
      Node* parent = &container.node();
      if (i % 4 != 3) {
        Object& slot = scene.createObject("slot" + name);
        slot.node().setParent(parent, false);
        slot.node().setLocalPosition({uniform(-1, 1), 0, uniform(-1, 1)});
        if (i % 5 == 1) slot.node().setLocalEulerAngles({0, uniform(0, 360), 0});
        if (i % 7 == 2) slot.node().setLocalScale({1.5f, 0.5f, 1.0f});
        parent = &slot.node();
        if (i % 6 == 4) {  // a level deeper
          Object& holder = scene.createObject("holder" + name);
          holder.node().setParent(parent, false);
          holder.node().setLocalPosition({0, 0.2f, 0.3f});
          parent = &holder.node();
        }
      }
      Object& ball = named(name, parent);
      ball.setLayer(i % 5 == 0 ? kCrowdTriggers : kCrowd);
      auto& v = ball.addComponent<SphereVolume>();
      v.radius = uniform(0.1f, 0.4f);
      v.isTrigger = i % 5 == 0;
      if (i % 3 == 0) v.center = {uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f)};
      balls.push_back(&ball);
    }
  }

  for (int f = 0; f < 240; ++f) {
    for (std::size_t c = 0; c < carriers.size(); ++c) {
      Node& root = carriers[c].root->node();
      const Vec3 p = root.position();
      root.setPosition(p + Vec3(0.02f * std::sin(0.1f * f), 0, c == 0 ? 0.2f : -0.15f));
      root.setLocalEulerAngles({0, 15.0f * std::sin(0.05f * f), 0});
      if (c == 1) carriers[c].container->node().setLocalScale(Vec3(0.7f + 0.3f * std::sin(0.2f * f)));
    }
    for (Object* ball : balls) {
      const float roll = uniform(0, 1);
      Node& n = ball->node();
      auto& v = *ball->getComponent<SphereVolume>();
      if (roll < 0.3f) {
        n.setLocalEulerAngles({uniform(-12, 12), uniform(-12, 12), uniform(-12, 12)});
      } else if (roll < 0.36f) {
        n.setLocalPosition({uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f)});
      } else if (roll < 0.39f) {
        v.radius = uniform(0.1f, 0.6f);
      } else if (roll < 0.41f) {
        v.center = {uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 0};
      } else if (roll < 0.43f) {
        v.enabled = !v.enabled;
      } else if (roll < 0.45f) {
        ball->setActive(!ball->activeSelf());
      } else if (roll < 0.46f) {
        n.setLocalScale(Vec3(uniform(0.5f, 2.0f)));
      } else if (roll < 0.47f) {
        ball->setLayer(ball->layer() == kCrowd ? kCrowdTriggers : kCrowd);
        v.isTrigger = ball->layer() == kCrowdTriggers;
      } else if (roll < 0.48f) {
        // Out of the crowd where it is, and back into the first carrier's container later.
        if (n.parent()) {
          n.setParent(nullptr, true);
        } else {
          n.setParent(&carriers[0].container->node(), false);
          n.setLocalPosition({uniform(-1, 1), 0, uniform(-1, 1)});
        }
      }
    }
    run.log.push_back("frame " + std::to_string(f));
    loop.runFrame(kFrame);
    run.ballsPlaced += physics().lastStep().placed - kGateCount;
  }
  physics().setLayerMatrix(LayerMatrix());
  return run;
}

LayerMatrix everyLayerMeets() { return LayerMatrix(); }

// The crowd's solid spheres meet the gates and the crowd's own triggers, which meet the gates
// too but not each other: both kinds stay in the group, and its two bounds meet each other.
LayerMatrix crowdsAndGates() {
  LayerMatrix m = LayerMatrix::none();
  m.setMeets(kCrowd, kGates, true);
  m.setMeets(kCrowd, kCrowdTriggers, true);
  m.setMeets(kCrowdTriggers, kGates, true);
  return m;
}

// As in the game: the crowd meets only what lies on the track.
LayerMatrix gatesOnly() {
  LayerMatrix m = LayerMatrix::none();
  m.setMeets(kCrowd, kGates, true);
  m.setMeets(kCrowdTriggers, kGates, true);
  return m;
}

TEST(VolumeGroup, MembersPairAndAreToldExactlyAsWithoutTheGroup) {
  // Where the crowd's own triggers stand alone or its bounds meet each other, the group is
  // open at every step; where the crowd meets only gates, it closes between them.
  struct Case {
    const char* matrix;
    LayerMatrix (*make)();
    bool closes;
  };
  for (const Case& c : {Case{"every layer meets", everyLayerMeets, false},
                        Case{"crowds and gates", crowdsAndGates, false},
                        Case{"gates only", gatesOnly, true}}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(c.matrix) + ", seed " + std::to_string(seed));
      const CrowdRun alone = carriedCrowds(false, seed, c.make());
      const CrowdRun grouped = carriedCrowds(true, seed, c.make());
      ASSERT_EQ(grouped.log, alone.log);
      const auto enters = std::count_if(alone.log.begin(), alone.log.end(), [](const auto& l) {
        return l.find(" enter ") != std::string::npos;
      });
      EXPECT_GT(enters, 10) << "the crowds meet gates, and each other";
      if (c.closes) {
        EXPECT_LT(grouped.ballsPlaced, alone.ballsPlaced * 2 / 3)
            << "between gates the members are not placed";
      }
    }
  }
}

// One ball, alone in its group, so that its bound is its own: carried through two rows of
// narrow gates, which it enters as its exact place and size say. Each case puts it somewhere
// only one part of the carrying finds: a turned or scaled slot, its own scale or an off-centre
// sphere while it turns, a turned and scaled container, a move within its slot on the way.
struct Pose {
  const char* name;
  Vec3 slotAt, slotTurn, slotScale;
  Vec3 ballAt, ballScale, center;
  float radius;
  Vec3 containerTurn;
  float containerScale;
  Vec3 laterBallAt;
};

Log oneBallThroughGates(bool grouped, const Pose& pose) {
  Log log;
  FrameLoop loop;
  physics().install(loop);
  physics().setLayerMatrix(gatesOnly());
  Scene& scene = loop.scene();
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i <= 40; ++i) {
      Object& gate = scene.createObject("gate" + std::to_string(row) + "." + std::to_string(i));
      gate.setLayer(kGates);
      gate.node().setPosition({-4.0f + 0.2f * i, 0, 4.0f + 6.0f * row});
      gate.addComponent<Listener>(log, gate.name());
      auto& v = gate.addComponent<BoxVolume>();
      v.size = {0.05f, 8, 0.05f};
      v.isTrigger = true;
    }
  Object& carrier = scene.createObject("carrier");
  carrier.node().setPosition({0, 0, -3});
  Object& container = scene.createObject("container");
  container.node().setParent(&carrier.node(), false);
  container.node().setLocalEulerAngles(pose.containerTurn);
  container.node().setLocalScale(Vec3(pose.containerScale));
  if (grouped) container.addComponent<VolumeGroup>();
  Object& slot = scene.createObject("slot");
  slot.node().setParent(&container.node(), false);
  slot.node().setLocalPosition(pose.slotAt);
  slot.node().setLocalEulerAngles(pose.slotTurn);
  slot.node().setLocalScale(pose.slotScale);
  Object& ball = scene.createObject("ball");
  ball.setLayer(kCrowd);
  ball.node().setParent(&slot.node(), false);
  ball.node().setLocalPosition(pose.ballAt);
  ball.node().setLocalScale(pose.ballScale);
  auto& v = ball.addComponent<SphereVolume>();
  v.center = pose.center;
  v.radius = pose.radius;
  for (int f = 0; f < 90; ++f) {
    carrier.node().setPosition({0, 0, -3.0f + 0.2f * f});
    ball.node().setLocalEulerAngles({0, 7.0f * f, 3.0f * f});
    if (f == 45) ball.node().setLocalPosition(pose.laterBallAt);
    log.push_back("frame " + std::to_string(f));
    loop.runFrame(kFrame);
  }
  physics().setLayerMatrix(LayerMatrix());
  return log;
}

TEST(VolumeGroup, ALoneMemberMeetsExactlyWhatItsPlaceAndSizeReach) {
  const Vec3 none(0.0f), one(1.0f), across(1.3f, 0, 0);
  const Pose poses[] = {
      {"plain", across, none, one, none, one, none, 0.15f, none, 1.0f, -across},
      {"turned slot", across, {0, 90, 0}, one, {0.9f, 0, 0}, one, none, 0.15f, none, 1.0f, none},
      {"scaled slot", across, none, {2.0f, 1.0f, 1.0f}, {0.6f, 0, 0}, one, none, 0.15f, none, 1.0f,
       {-0.6f, 0, 0}},
      {"scaled ball", across, none, one, none, Vec3(3.0f), none, 0.15f, none, 1.0f, none},
      {"off-centre sphere turning", none, none, one, none, one, {1.1f, 0, 0}, 0.1f, none, 1.0f,
       none},
      {"turned, scaled container", across, none, one, none, one, none, 0.15f, {0, 40, 0}, 1.7f,
       {0.5f, 0, 0.5f}},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    const Log alone = oneBallThroughGates(false, pose);
    EXPECT_EQ(oneBallThroughGates(true, pose), alone);
    for (const char* row : {"gate0.", "gate1."}) {
      EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [&](const std::string& l) {
        return l.rfind(row, 0) == 0 && l.find(" enter ball") != std::string::npos;
      })) << "the ball meets a gate in the row " << row;
    }
  }
}

// A crowd at rest beside its gates, its balls turning as the game's do, until one thing about a
// ball changes: the group has looked at nothing for many steps by then, and must see the change
// at once. A ball on the crowd's layer sits between a trigger gate ahead (z 1.2) and a solid wall
// behind (z -1.2); a second ball, a trigger, shares its slot's place a little aside.
struct Resting {
  Object* slot;
  Object* ball;
  SphereVolume* sphere;
};

struct QuietChange {
  const char* name;
  void (*setUp)(Resting&);  // before the first step
  void (*change)(Resting&);
  const char* heard;  // the notice the change brings
};

Log restingCrowd(bool grouped, const QuietChange& c) {
  Log log;
  FrameLoop loop;
  physics().install(loop);
  physics().setLayerMatrix(gatesOnly());
  Scene& scene = loop.scene();
  const auto listening = [&](const std::string& name) -> Object& {
    Object& o = scene.createObject(name);
    o.addComponent<Listener>(log, name);
    return o;
  };
  const auto wall = [&](const std::string& name, float z, bool trigger) {
    Object& o = listening(name);
    o.setLayer(kGates);
    o.node().setPosition({0, 0, z});
    auto& v = o.addComponent<BoxVolume>();
    v.size = {3, 2, 0.1f};
    v.isTrigger = trigger;
  };
  wall("gate", 1.2f, true);
  wall("wall", -1.2f, false);
  Object& carrier = scene.createObject("carrier");
  carrier.node().setPosition({0, 0, 0.5f});
  Object& container = scene.createObject("container");
  container.node().setParent(&carrier.node(), false);
  container.node().setLocalPosition({0, 0, -0.5f});
  if (grouped) container.addComponent<VolumeGroup>();
  const auto seated = [&](const std::string& name, const Vec3& at, int layer, bool trigger) {
    Object& slot = scene.createObject("slot " + name);
    slot.node().setParent(&container.node(), false);
    slot.node().setLocalPosition(at);
    Object& ball = listening(name);
    ball.setLayer(layer);
    ball.node().setParent(&slot.node(), false);
    auto& v = ball.addComponent<SphereVolume>();
    v.radius = 0.3f;
    v.isTrigger = trigger;
    return Resting{&slot, &ball, &v};
  };
  Resting ball = seated("ball", Vec3(0.0f), kCrowd, false);
  Resting other = seated("other", {0.4f, 0, 0}, kCrowdTriggers, true);
  c.setUp(ball);
  for (int f = 0; f < 60; ++f) {
    if (f == 30) c.change(ball);
    // Within the game's jitter of 12 degrees on each axis.
    for (Object* b : {ball.ball, other.ball})
      b->node().setLocalEulerAngles(
          12.0f * Vec3(std::sin(1.0f * f), std::cos(1.3f * f), std::sin(0.7f * f)));
    carrier.node().setPosition({0.001f * f, 0, 0.5f});
    log.push_back("frame " + std::to_string(f));
    loop.runFrame(kFrame);
  }
  physics().setLayerMatrix(LayerMatrix());
  return log;
}

TEST(VolumeGroup, AChangeToAMemberOfAQuietGroupIsSeenAtOnce) {
  const auto reaching = [](Resting& r) { r.sphere->radius = 1.3f; };
  const auto nothing = [](Resting&) {};
  const QuietChange changes[] = {
      {"its radius grows", nothing, reaching, "gate enter ball"},
      {"its centre moves", nothing,
       [](Resting& r) {
         r.sphere->center = {0, 0, 1.0f};
       },
       "gate enter ball"},
      {"it is enabled",
       [](Resting& r) {
         r.sphere->radius = 1.3f;
         r.sphere->enabled = false;
       },
       [](Resting& r) { r.sphere->enabled = true; }, "gate enter ball"},
      {"it is disabled", reaching, [](Resting& r) { r.sphere->enabled = false; }, "gate exit ball"},
      {"it becomes a trigger", reaching, [](Resting& r) { r.sphere->isTrigger = true; },
       "wall enter ball"},
      {"its layer meets nothing", reaching, [](Resting& r) { r.ball->setLayer(3); },
       "gate exit ball"},
      {"it is deactivated", reaching, [](Resting& r) { r.ball->setActive(false); },
       "gate exit ball"},
      {"its slot is deactivated", reaching, [](Resting& r) { r.slot->setActive(false); },
       "gate exit ball"},
      {"it moves in its slot", nothing,
       [](Resting& r) {
         r.ball->node().setLocalPosition({0, 0, 0.9f});
       },
       "gate enter ball"},
      {"it grows", nothing, [](Resting& r) { r.ball->node().setLocalScale(Vec3(4.0f)); },
       "gate enter ball"},
      {"its slot moves", nothing,
       [](Resting& r) {
         r.slot->node().setLocalPosition({0, 0, 0.9f});
       },
       "gate enter ball"},
      {"its slot turns",
       [](Resting& r) {
         r.ball->node().setLocalPosition({1.0f, 0, 0});
       },
       [](Resting& r) {
         r.slot->node().setLocalEulerAngles({0, -90, 0});
       },
       "gate enter ball"},
      {"its slot grows", nothing, [](Resting& r) { r.slot->node().setLocalScale(Vec3(4.0f)); },
       "gate enter ball"},
      {"the crowd's triggers come to meet each other",
       [](Resting& r) {
         r.ball->setLayer(kCrowdTriggers);
         r.sphere->isTrigger = true;
       },
       [](Resting&) {
         LayerMatrix m = gatesOnly();
         m.setMeets(kCrowdTriggers, kCrowdTriggers, true);
         physics().setLayerMatrix(m);
       },
       "ball enter other"},
  };
  for (const QuietChange& c : changes) {
    SCOPED_TRACE(c.name);
    const Log alone = restingCrowd(false, c);
    EXPECT_EQ(restingCrowd(true, c), alone);
    const auto changed = std::find(alone.begin(), alone.end(), "frame 30");
    EXPECT_EQ(std::find(alone.begin(), changed, c.heard), changed) << "not before the change";
    EXPECT_NE(std::find(changed, alone.end(), c.heard), alone.end()) << "heard after it";
  }
}

}  // namespace

// The world's fixed step: which pairs begin and end and when, who hears about it and in what
// order, and how volumes follow the scene's life (deactivation, destruction, reloads).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "allocation_counting.h"
#include "physics_support.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/routine.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

const Vec3 kUnitBox(1.0f);

struct PhysicsWorldTest : PhysicsFixture {};

// ---- pairs begin and end --------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ATriggerPairTellsEveryComponentOfBothObjectsAtTheStep) {
  Object& gate = box("gate", {0, 0, 0}, {2, 2, 0.5f}, true);
  gate.addComponent<Listener>(log, "gate2");
  Object& ball = sphere("ball", {0, 0, 3}, 0.25f, false);
  frame();
  EXPECT_TRUE(log.empty()) << "apart";

  ball.node().setPosition({0.5f, 0, 0.3f});
  log.clear();
  frame();
  EXPECT_EQ(log, (Log{"gate enter ball", "gate2 enter ball", "ball enter gate"}));
  EXPECT_EQ(physics().pairCount(), 1u);
  EXPECT_EQ(gate.getComponent<BoxVolume>()->touching, 1);

  log.clear();
  runFrames(loop, 3);
  EXPECT_TRUE(log.empty()) << "once per pair, not every frame";

  ball.node().setPosition({0, 0, -3});
  frame();
  EXPECT_EQ(log, (Log{"gate exit ball", "gate2 exit ball", "ball exit gate"}));
  EXPECT_EQ(physics().pairCount(), 0u);
  EXPECT_EQ(gate.getComponent<BoxVolume>()->touching, 0);
}

TEST_F(PhysicsWorldTest, PairsNeedATriggerAndTwoObjects) {
  sphere("solid a", {0, 0, 0}, 1, false);
  sphere("solid b", {0.5f, 0, 0}, 1, false);
  Object& both = sphere("both", {0, 0, 0.2f}, 1, true);
  both.addComponent<BoxVolume>().isTrigger = true;  // two triggers of one object never pair
  frame();
  EXPECT_EQ(log, (Log{"solid a enter both", "both enter solid a", "solid a enter both",
                      "both enter solid a", "solid b enter both", "both enter solid b",
                      "solid b enter both", "both enter solid b"}))
      << "each of both's volumes pairs with each solid sphere; the solids do not pair";
  EXPECT_EQ(physics().pairCount(), 4u);
}

TEST_F(PhysicsWorldTest, ARoutineWaitingForTheFixedStepResumesAfterItsNotices) {
  struct Waiter : Component {
    explicit Waiter(Log& log) : out(&log) {}
    void onSetUp() override { startRoutine(Wait()); }
    Routine Wait() {
      co_await nextFixedStep();
      out->push_back("resumed in frame " + std::to_string(platform::time().frameCount));
    }
    Log* out;
  };
  Object& ball = sphere("ball", {0, 0, 0}, 0.5f, true);
  box("wall", {0, 0, 0.5f}, kUnitBox, false);
  ball.addComponent<Waiter>(log);
  frame();  // set up runs first in the frame; the routine waits for this frame's step
  EXPECT_EQ(log, (Log{"ball enter wall", "wall enter ball", "resumed in frame 1"}));
}

// ---- hysteresis -----------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TouchingVolumesDoNotFlicker) {
  box("floor", {0, -0.5f, 0}, {4, 1, 4}, true);
  Object& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, false);
  for (int i = 0; i < 20; ++i) {
    // Resting on the floor, give or take a rounding error or a little shake.
    crate.node().setPosition({0.01f * static_cast<float>(i), 0.5f + (i % 2 ? 4e-4f : -1e-4f), 0});
    frame();
  }
  EXPECT_EQ(log, (Log{"floor enter crate", "crate enter floor"}));
}

// Each kind of pair: it begins touching, stays while less than 1 mm apart, ends beyond that, and
// does not begin again until the two overlap.
TEST_F(PhysicsWorldTest, APairEndsOnlyOnceMoreThanAMillimetreApart) {
  struct Kind {
    const char* name;
    bool sphere, otherSphere;
  };
  for (const Kind& k : {Kind{"spheres", true, true}, Kind{"sphere and box", true, false},
                        Kind{"boxes", false, false}}) {
    SCOPED_TRACE(k.name);
    log.clear();
    // Both have half size 0.5 along x: touching when 1 apart.
    Object& a = k.sphere ? sphere("a", {0, 0, 0}, 0.5f, true) : box("a", {0, 0, 0}, kUnitBox, true);
    Object& b = k.otherSphere ? sphere("b", {1, 0, 0}, 0.5f, false)
                              : box("b", {1, 0, 0}, kUnitBox, false, {0, 0, 0});
    const auto at = [&](float gap) {
      b.node().setPosition({1 + gap, 0, 0});
      frame();
      return physics().arePaired(*a.getComponent<Volume>(), *b.getComponent<Volume>());
    };
    EXPECT_TRUE(at(0.0f)) << "touching begins a pair";
    EXPECT_TRUE(at(0.0009f));
    EXPECT_TRUE(at(0.0004f));
    EXPECT_TRUE(at(0.00095f));
    EXPECT_FALSE(at(0.0011f));
    EXPECT_FALSE(at(0.0005f)) << "near is not enough to begin";
    EXPECT_TRUE(at(-0.01f));
    EXPECT_EQ(log,
              (Log{"a enter b", "b enter a", "a exit b", "b exit a", "a enter b", "b enter a"}));
    scene.destroyNow(a);
    scene.destroyNow(b);
  }
}

// ---- volumes and objects leaving ------------------------------------------------------------

TEST_F(PhysicsWorldTest, DisablingAVolumeEndsItsPairsAndEnablingBeginsThemAgain) {
  box("gate", {0, 0, 0}, {2, 2, 1}, true);
  Object& ball = sphere("ball", {0, 0, 0}, 0.25f, false);
  frame();
  log.clear();
  ball.getComponent<SphereVolume>()->enabled = false;
  frame();
  EXPECT_EQ(log, (Log{"gate exit ball", "ball exit gate"}));
  runFrames(loop, 2);
  ball.getComponent<SphereVolume>()->enabled = true;
  frame();
  EXPECT_EQ(log, (Log{"gate exit ball", "ball exit gate", "gate enter ball", "ball enter gate"}));
}

// A volume that sits still is not placed again; whatever moves or reshapes it still counts: its
// own size, centre or radius, its node, or a parent far up the chain.
TEST_F(PhysicsWorldTest, AStillVolumeIsPlacedAgainWhenItsShapeOrAnyParentMoves) {
  Object& holder = scene.createObject("holder");
  Object& gate = box("gate", {0, 0, 5}, {2, 2, 1}, true);
  gate.node().setParent(&holder.node(), true);
  Object& ball = sphere("ball", {0, 0, 0}, 0.25f, false);
  auto& gateBox = *gate.getComponent<BoxVolume>();
  auto& ballSphere = *ball.getComponent<SphereVolume>();
  runFrames(loop, 2);
  EXPECT_TRUE(log.empty());

  gateBox.size = {2, 2, 10.5f};  // now reaches back to the ball
  frame();
  EXPECT_EQ(log, (Log{"gate enter ball", "ball enter gate"}));
  gateBox.size = {2, 2, 1};
  frame();
  gateBox.center = {0, 0, -5};
  frame();
  ballSphere.center = {0, 0, 20};
  frame();
  ballSphere.radius = 20;
  frame();
  holder.node().setPosition({0, 0, 100});
  frame();
  EXPECT_EQ(log, (Log{"gate enter ball", "ball enter gate", "gate exit ball", "ball exit gate",
                      "gate enter ball", "ball enter gate", "gate exit ball", "ball exit gate",
                      "gate enter ball", "ball enter gate", "gate exit ball", "ball exit gate"}));
}

TEST_F(PhysicsWorldTest, ADeactivatedObjectsPartnersHearTheExitAtTheNextStep) {
  Object& gate = box("gate", {0, 0, 0}, {2, 2, 1}, true);
  Object& holder = scene.createObject("holder");
  Object& ball = sphere("ball", {0, 0, 0}, 0.25f, false);
  ball.node().setParent(&holder.node());
  frame();
  log.clear();

  holder.setActive(false);  // the ball goes inactive with its parent
  EXPECT_TRUE(log.empty()) << "nothing until the step";
  EXPECT_TRUE(physics().arePaired(*gate.getComponent<Volume>(), *ball.getComponent<Volume>()));
  frame();
  EXPECT_EQ(log, (Log{"gate exit ball"})) << "the inactive ball hears nothing";
  EXPECT_EQ(physics().volumeCount(), 2u) << "an inactive volume stays in the world";

  holder.setActive(true);
  frame();
  EXPECT_EQ(log, (Log{"gate exit ball", "gate enter ball", "ball enter gate"}));
}

TEST_F(PhysicsWorldTest, ADestroyedObjectsPartnersHearTheExitInsideTheDestruction) {
  Object& gate = box("gate", {0, 0, 0}, {2, 2, 1}, true);
  Object& ball = sphere("ball", {0, 0, 0}, 0.25f, false);
  bool wholeWhenTold = false;
  gate.getComponent<Listener>()->onExit = [&](Object& other) {
    wholeWhenTold = other.isBeingDestroyed() && other.getComponent<SphereVolume>() != nullptr;
  };
  frame();
  log.clear();

  scene.destroy(ball);
  frame();  // destroyed at the end of this frame
  EXPECT_EQ(log, (Log{"gate exit ball"})) << "the destroyed side hears nothing";
  EXPECT_TRUE(wholeWhenTold) << "the survivor is told while the other object is still whole";
  EXPECT_EQ(physics().volumeCount(), 1u);
  EXPECT_EQ(physics().pairCount(), 0u);
  EXPECT_EQ(gate.getComponent<BoxVolume>()->touching, 0);
  frame();
  EXPECT_EQ(log, (Log{"gate exit ball"}));
}

TEST_F(PhysicsWorldTest, ADeactivatedThenDestroyedObjectEndsItsPairOnce) {
  box("gate", {0, 0, 0}, {2, 2, 1}, true);
  Object& piece = box("piece", {0, 0, 0}, {1, 1, 1}, false);
  frame();
  log.clear();
  // As the road cutting does with a piece it has replaced: hide it, wait a step, destroy it.
  piece.node().setPosition({9999, 9999, 9999});
  piece.setActive(false);
  frame();
  scene.destroy(piece);
  frame();
  frame();
  EXPECT_EQ(log, (Log{"gate exit piece"}));
}

// ---- layers ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, OnlyLayersThatMeetPair) {
  LayerMatrix matrix = LayerMatrix::none();
  constexpr int kBall = 9, kGate = 10, kWall = 11;
  matrix.setMeets(kBall, kGate, true);
  matrix.setMeets(kWall, kWall, true);
  physics().setLayerMatrix(matrix);

  Object& gate = box("gate", {0, 0, 0}, {4, 2, 1}, true);
  gate.setLayer(kGate);
  Object& wall = box("wall", {0, 0, 0}, {4, 2, 1}, true);
  wall.setLayer(kWall);
  Object& a = sphere("a", {-0.1f, 0, 0}, 0.25f, true);
  Object& b = sphere("b", {0.1f, 0, 0}, 0.25f, true);
  a.setLayer(kBall);
  b.setLayer(kBall);
  frame();
  EXPECT_EQ(log, (Log{"gate enter a", "a enter gate", "gate enter b", "b enter gate"}))
      << "balls meet gates only: not each other, not the wall; gates do not meet walls";

  log.clear();
  a.setLayer(kWall);
  frame();
  EXPECT_EQ(log, (Log{"gate exit a", "a exit gate", "wall enter a", "a enter wall"}))
      << "a layer that stops meeting ends the pair, one that meets begins one";
}

// A layer whose volumes all leave it, and one first filled after many still steps, pair as if
// they had always held them.
TEST_F(PhysicsWorldTest, ALayerThatEmptiesOrFillsLatePairsAsBefore) {
  LayerMatrix matrix = LayerMatrix::none();
  constexpr int kBall = 9, kGate = 10, kWall = 11, kLate = 12;
  matrix.setMeets(kBall, kGate, true);
  matrix.setMeets(kLate, kGate, true);
  physics().setLayerMatrix(matrix);
  Object& gate = box("gate", {0, 0, 0}, {4, 2, 1}, true);
  gate.setLayer(kGate);
  Object& a = sphere("a", {0, 0, 0}, 0.25f, false);
  a.setLayer(kBall);
  frame();
  EXPECT_EQ(log, (Log{"gate enter a", "a enter gate"}));

  log.clear();
  a.setLayer(kWall);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(log, (Log{"gate exit a", "a exit gate"})) << "its layer is left empty";
  log.clear();
  a.setLayer(kBall);
  frame();
  EXPECT_EQ(log, (Log{"gate enter a", "a enter gate"})) << "and filled again";

  log.clear();
  Object& late = sphere("late", {0.5f, 0, 0}, 0.25f, false);
  late.setLayer(kLate);
  frame();
  EXPECT_EQ(log, (Log{"gate enter late", "late enter gate"}));
}

// Two buckets whose volumes all stand where they stood at the step before are not swept again:
// what the sweep found then is found again. Whatever changes after still steps, the notices and
// what each step counts are those of steps that sweep every bucket afresh.
TEST_F(PhysicsWorldTest, BucketsKeptFromTheStepBeforeFindWhatAFreshSweepFinds) {
  constexpr int kBall = 9, kGate = 10, kWall = 11;
  LayerMatrix matrix = LayerMatrix::none();
  matrix.setMeets(kBall, kGate, true);
  matrix.setMeets(kBall, kWall, true);
  struct World {
    Object *gate, *farGate, *wall, *inGate, *nearGate, *free, *other;
  };
  struct Case {
    const char* what;
    std::function<void(PhysicsWorldTest&, const World&)> change;
  };
  const Case cases[] = {
      {"nothing", [](PhysicsWorldTest&, const World&) {}},
      {"a ball moved into a gate",
       [](PhysicsWorldTest&, const World& w) { w.free->node().setPosition({0, 0, 10.2f}); }},
      {"a ball moved out of its gate",
       [](PhysicsWorldTest&, const World& w) { w.inGate->node().setPosition({0, 0, 5}); }},
      {"a gate grown over the ball near it",
       [](PhysicsWorldTest&, const World& w) {
         w.gate->getComponent<BoxVolume>()->size = {4, 2, 3};
       }},
      {"a ball disabled",
       [](PhysicsWorldTest&, const World& w) {
         w.inGate->getComponent<SphereVolume>()->enabled = false;
       }},
      {"a gate made solid",
       [](PhysicsWorldTest&, const World& w) {
         w.gate->getComponent<BoxVolume>()->isTrigger = false;
       }},
      {"a ball moved to the walls' layer",
       [](PhysicsWorldTest&, const World& w) { w.inGate->setLayer(kWall); }},
      {"a ball destroyed", [](PhysicsWorldTest& t, const World& w) { t.scene.destroy(*w.inGate); }},
      {"a ball made inside a gate",
       [](PhysicsWorldTest& t, const World&) {
         t.sphere("new", {0.5f, 0, 0}, 0.25f, false).setLayer(kBall);
       }},
      {"a gate's object deactivated",
       [](PhysicsWorldTest&, const World& w) { w.farGate->setActive(false); }},
      {"the layers meeting otherwise",
       [](PhysicsWorldTest&, const World&) {
         LayerMatrix other = LayerMatrix::none();
         other.setMeets(kBall, kWall, true);
         physics().setLayerMatrix(other);
       }},
      {"a notice that moves a still ball into another gate",
       [](PhysicsWorldTest&, const World& w) {
         w.free->node().setPosition({0, 0, 10.2f});
         w.farGate->getComponent<Listener>()->onEnter = [w](Object&) {
           w.other->node().setPosition({0.2f, 0, 0});
         };
       }},
  };
  // Each step's notices and counts; `fresh` sweeps every bucket at every step.
  const auto run = [&](const Case& c, bool fresh) {
    physics().setLayerMatrix(matrix);
    log.clear();
    World w;
    w.gate = &box("gate", {0, 0, 0}, {4, 2, 1}, true);
    w.farGate = &box("far gate", {0, 0, 10}, {4, 2, 1}, true);
    w.wall = &box("wall", {0, 0, 20}, {4, 2, 1}, true);
    w.inGate = &sphere("in gate", {-0.5f, 0, 0}, 0.25f, false);
    w.nearGate = &sphere("near gate", {0, 0, 0.7505f}, 0.25f, false);  // within the keeping distance
    w.free = &sphere("free", {0, 0, 5}, 0.25f, false);
    w.other = &sphere("other", {0, 0, 15}, 0.25f, false);
    w.gate->setLayer(kGate);
    w.farGate->setLayer(kGate);
    w.wall->setLayer(kWall);
    for (Object* ball : {w.inGate, w.nearGate, w.free, w.other}) ball->setLayer(kBall);
    for (int step = 0; step < 8; ++step) {
      if (step == 4) c.change(*this, w);
      if (fresh) physics().setLayerMatrix(physics().layerMatrix());
      frame();
      const auto& n = physics().lastStep();
      log.push_back("step " + std::to_string(step) + ": placed " + std::to_string(n.placed) +
                    ", tested " + std::to_string(n.tested) + ", began " +
                    std::to_string(n.began) + ", ended " + std::to_string(n.ended));
    }
    Log out;
    out.swap(log);
    const std::vector<Node*> roots = scene.rootNodes();
    for (Node* root : roots) scene.destroy(root->object());
    frame();
    log.clear();
    return out;
  };
  for (const Case& c : cases) {
    const Log kept = run(c, false);
    const Log fresh = run(c, true);
    EXPECT_EQ(kept, fresh) << c.what;
  }
}

// A volume whose pose goes to NaN sits out at every step it stays there, not only the first, and
// pairs again once its pose is whole.
TEST_F(PhysicsWorldTest, AVolumeGoneToNaNSitsOutUntilItsPoseIsWhole) {
  box("gate", {0, 0, 0}, {4, 2, 1}, true);
  Object& ball = sphere("ball", {0, 0, 0}, 0.25f, false);
  frame();
  EXPECT_EQ(log, (Log{"gate enter ball", "ball enter gate"}));
  log.clear();
  ball.node().setPosition(Vec3(std::nanf("")));
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(physics().lastStep().placed, 1) << "step " << i << ": the gate alone";
  }
  EXPECT_EQ(log, (Log{"gate exit ball", "ball exit gate"}));
  log.clear();
  ball.node().setPosition({0, 0, 0});
  frame();
  EXPECT_EQ(physics().lastStep().placed, 2);
  EXPECT_EQ(log, (Log{"gate enter ball", "ball enter gate"}));
}

// ---- order ----------------------------------------------------------------------------------

// A crowd of balls at staggered depths running through two gates: every line the objects hear,
// with "frame" before each frame.
Log crowdThroughGates() {
  Log log;
  FrameLoop loop;
  physics().install(loop);
  physics().setLayerMatrix(LayerMatrix());
  Scene& scene = loop.scene();
  auto make = [&](const std::string& name, Vec3 at, bool isBox) -> Object& {
    Object& o = scene.createObject(name);
    o.node().setPosition(at);
    o.addComponent<Listener>(log, name);
    if (isBox) {
      auto& v = o.addComponent<BoxVolume>();
      v.size = {4, 2, 0.5f};
      v.isTrigger = true;
    } else {
      o.addComponent<SphereVolume>().radius = 0.3f;
    }
    return o;
  };
  make("gate far", {0, 0, 6}, true);
  make("gate near", {0, 0, 2}, true);
  std::vector<Object*> balls;
  for (int i = 0; i < 4; ++i)
    balls.push_back(
        &make("ball" + std::to_string(i), {-1.5f + static_cast<float>(i), 0, 0}, false));
  for (int f = 0; f < 40; ++f) {
    for (std::size_t i = 0; i < balls.size(); ++i)
      balls[i]->node().setPosition({-1.5f + static_cast<float>(i), 0,
                                    0.25f * static_cast<float>(f) - 0.4f * static_cast<float>(i)});
    log.push_back("frame");
    loop.runFrame(kFrame);
  }
  return log;
}

TEST(PhysicsWorldOrder, NoticesComeExitsFirstThenByTheVolumesCreationAndRepeat) {
  const Log run = crowdThroughGates();
  // Creation order of the objects (each made its listener, then its volume).
  const std::vector<std::string> made = {"gate far", "gate near", "ball0",
                                         "ball1",    "ball2",     "ball3"};
  const auto rank = [&](const std::string& name) {
    return std::find(made.begin(), made.end(), name) - made.begin();
  };
  struct Heard {
    bool enter;
    long hearer, other;
  };
  int enters = 0, exits = 0, mixedSteps = 0;
  for (auto line = run.begin(); line != run.end();) {
    const auto next = std::find(line + 1, run.end(), "frame");
    std::vector<Heard> step;
    for (auto l = line + 1; l != next; ++l) {
      const bool enter = l->find(" enter ") != std::string::npos;
      const auto cut = l->find(enter ? " enter " : " exit ");
      step.push_back({enter, rank(l->substr(0, cut)), rank(l->substr(cut + (enter ? 7 : 6)))});
    }
    // Pairs come as two lines: the earlier-made side, then the later; by (earlier, later), the
    // ends before the beginnings.
    ASSERT_EQ(step.size() % 2, 0u);
    for (std::size_t i = 0; i < step.size(); i += 2) {
      const Heard &a = step[i], &b = step[i + 1];
      EXPECT_EQ(a.enter, b.enter);
      EXPECT_EQ(a.hearer, b.other);
      EXPECT_EQ(a.other, b.hearer);
      EXPECT_LT(a.hearer, a.other) << "the earlier-made side hears first";
      (a.enter ? enters : exits) += 1;
      if (i == 0) continue;
      const Heard& before = step[i - 2];
      EXPECT_TRUE(!before.enter || a.enter) << "exits first";
      if (before.enter == a.enter)
        EXPECT_LT(std::make_pair(before.hearer, before.other), std::make_pair(a.hearer, a.other));
      else
        ++mixedSteps;
    }
    line = next;
  }
  EXPECT_EQ(enters, 8) << "four balls through two gates";
  EXPECT_EQ(exits, 8);
  EXPECT_GT(mixedSteps, 0) << "the run has steps that end some pairs and begin others";
  EXPECT_EQ(crowdThroughGates(), run) << "the same run tells the same things in the same order";
}

// ---- changing the scene from inside a notice ------------------------------------------------

TEST_F(PhysicsWorldTest, NoticesMayDestroyDeactivateAndAddWithoutBreakingTheStep) {
  Object& gate = box("gate", {0, 0, 0}, {4, 2, 1}, true);
  Object& a = sphere("a", {-1, 0, 0}, 0.25f, false);
  Object& b = sphere("b", {0, 0, 0}, 0.25f, false);
  Object& c = sphere("c", {1, 0, 0}, 0.25f, false);
  Object& d = sphere("d", {1.5f, 0, 0}, 0.25f, false);
  // The gate's first enter: destroy b at once, deactivate c, destroy d at the frame's end, and
  // put a new volume on a.
  bool once = false;
  gate.getComponent<Listener>()->onEnter = [&](Object&) {
    if (once) return;
    once = true;
    scene.destroyNow(b);
    c.setActive(false);
    scene.destroy(d);
    auto& extra = a.addComponent<SphereVolume>();
    extra.radius = 0.25f;
    extra.isTrigger = true;
  };
  frame();
  EXPECT_EQ(log, (Log{"gate enter a", "a enter gate", "gate enter c", "gate enter d",
                      "d enter gate", "gate exit d"}))
      << "b died before its turn; c went inactive before its turn; d's exit comes with its end";
  log.clear();
  frame();
  EXPECT_EQ(log, (Log{"gate exit c", "gate enter a", "a enter gate"}))
      << "c has left; a's new volume begins its own pair";
  EXPECT_EQ(physics().pairCount(), 2u);
}

TEST_F(PhysicsWorldTest, AnObjectDestroyedAtOnceInsideItsOwnNoticeLeavesNoOneWaiting) {
  Object& gate = box("gate", {0, 0, 0}, {4, 2, 1}, true);
  Object& ball = sphere("ball", {0, 0, 0}, 0.25f, false);
  gate.getComponent<Listener>()->onEnter = [&](Object& other) { scene.destroyNow(other); };
  frame();
  EXPECT_EQ(log, (Log{"gate enter ball", "gate exit ball"}))
      << "whoever heard the enter hears the exit; the dead side hears neither";
  EXPECT_EQ(physics().pairCount(), 0u);
  EXPECT_EQ(physics().volumeCount(), 1u);
  (void)ball;
}

// ---- the scene's life -----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, AReloadLeavesNoVolumeOrPairBehind) {
  Object& keeper = sphere("keeper", {0, 0, 0}, 1, true);
  keeper.keepThroughReloads();
  int loads = 0;
  scene.setLoader([&](Scene& s) {
    ++loads;
    for (int i = 0; i < 3; ++i) {
      Object& o = s.createObject("piece" + std::to_string(i));
      o.node().setPosition({0.5f * static_cast<float>(i), 0, 0});
      o.addComponent<Listener>(log, o.name());
      o.addComponent<BoxVolume>();
    }
  });
  scene.load();
  frame();
  EXPECT_EQ(physics().volumeCount(), 4u);
  EXPECT_EQ(physics().pairCount(), 3u);
  log.clear();

  scene.requestReload();
  frame();
  EXPECT_EQ(entriesOf(log, "keeper"),
            (Log{"keeper exit piece0", "keeper exit piece1", "keeper exit piece2"}))
      << "the keeper hears the old pieces go";
  EXPECT_EQ(physics().volumeCount(), 4u) << "the old pieces' volumes left; the new ones came";
  EXPECT_EQ(physics().pairCount(), 0u);
  log.clear();
  frame();
  EXPECT_EQ(entriesOf(log, "keeper").size(), 3u);
  EXPECT_EQ(physics().pairCount(), 3u);
  EXPECT_EQ(loads, 2);
}

TEST(PhysicsWorldLife, ALoopTornDownLeavesTheWorldEmpty) {
  Log log;
  {
    FrameLoop loop;
    physics().install(loop);
    for (int i = 0; i < 5; ++i) {
      Object& o = loop.scene().createObject("o" + std::to_string(i));
      o.addComponent<SphereVolume>().isTrigger = true;
      o.addComponent<Listener>(log, o.name());
    }
    loop.runFrame(kFrame);
    EXPECT_EQ(physics().pairCount(), 10u);
  }
  EXPECT_EQ(physics().volumeCount(), 0u);
  EXPECT_EQ(physics().pairCount(), 0u);
}

// ---- made at run time -----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, CodeAddsABodyAndABoxFittedToARunTimeMesh) {
  // A wedge well off its object's origin, as the road cutting makes them.
  const auto mesh =
      Mesh::fromTriangles({{4, 0, 10}, {6, 0, 10}, {4, 1, 14}, {6, 1, 14}}, {0, 2, 1, 1, 2, 3});
  Object& piece = scene.createObject("piece");
  piece.addComponent<Listener>(log, "piece");
  piece.addComponent<MeshRenderer>().setMesh(mesh);
  piece.addComponent<KinematicBody>().isKinematic = true;
  auto& fitted = piece.addComponent<BoxVolume>();
  ASSERT_TRUE(fitted.fitToMesh());
  EXPECT_EQ(fitted.center, Vec3(5, 0.5f, 12));
  EXPECT_EQ(fitted.size, Vec3(2, 1, 4));

  sphere("cutter", {5, 0.5f, 13.5f}, 0.25f, true);
  frame();
  EXPECT_EQ(log, (Log{"piece enter cutter", "cutter enter piece"}));

  Object& bare = scene.createObject("bare");
  EXPECT_FALSE(bare.addComponent<BoxVolume>().fitToMesh()) << "no renderer, nothing to fit";
}

// ---- the sweep ------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TheSweepTestsOnlyVolumesThatMayPair) {
  // A long track of gates, one every 2 units, and a ball among them: the ball is tested only
  // against the gates whose span along z reaches its own.
  for (int i = 0; i < 100; ++i)
    box("gate" + std::to_string(i), {0, 0, 2.0f * static_cast<float>(i)}, {4, 2, 0.5f}, true);
  Object& ball = sphere("ball", {0, 0, 51}, 0.25f, false);
  frame();
  EXPECT_EQ(physics().lastStep().placed, 101);
  EXPECT_EQ(physics().lastStep().tested, 0) << "51 is between gates 25 and 26";
  ball.node().setPosition({0, 0, 52.3f});
  frame();
  EXPECT_EQ(physics().lastStep().tested, 1);
  EXPECT_EQ(physics().lastStep().began, 1);

  // A crowd of solid balls packed together: solid volumes are never tested against each other,
  // and balls on a layer that meets no gate are not tested at all.
  for (int i = 0; i < 200; ++i)
    sphere("crowd", {0, 5, 52 + 0.001f * static_cast<float>(i)}, 0.2f, false);
  frame();
  EXPECT_EQ(physics().lastStep().tested, 1 + 200) << "each crowd ball against gate 26 alone";
  LayerMatrix matrix;
  matrix.setMeets(0, 0, false);
  matrix.setMeets(0, 1, true);
  physics().setLayerMatrix(matrix);
  ball.setLayer(1);
  frame();
  EXPECT_EQ(physics().lastStep().tested, 1);
}

// ---- no allocation in steady steps ----------------------------------------------------------

// Counts notices without keeping them (a log would allocate).
struct Tally : Component {
  void onTriggerEnter(Object&) override { ++enters; }
  void onTriggerExit(Object&) override { ++exits; }
  int enters = 0, exits = 0;
};

TEST_F(PhysicsWorldTest, StepsWithPairsComingAndGoingAllocateNothing) {
  if (!countsAllocations)
    GTEST_SKIP() << "counted through the sanitizer's allocation hooks: run the asan preset";
  std::vector<Object*> balls;
  for (int i = 0; i < 200; ++i) {
    Object& o = scene.createObject("ball");
    o.addComponent<SphereVolume>().radius = 0.2f;
    balls.push_back(&o);
  }
  Tally* tally = nullptr;
  for (int i = 0; i < 20; ++i) {
    Object& gate = scene.createObject("gate");
    gate.node().setPosition({0, 0, 3.0f * static_cast<float>(i)});
    auto& v = gate.addComponent<BoxVolume>();
    v.size = {4, 2, 0.5f};
    v.isTrigger = true;
    tally = &gate.addComponent<Tally>();
  }
  // The crowd runs up the track and back, entering and leaving gates all the way.
  const auto run = [&](int steps) {
    for (int f = 0; f < steps; ++f) {
      const float z = 30.0f - 30.0f * std::cos(0.05f * static_cast<float>(f));
      for (std::size_t i = 0; i < balls.size(); ++i)
        balls[i]->node().setPosition(
            {0.1f * static_cast<float>(i % 20), 0, z + 0.1f * static_cast<float>(i / 20)});
      physics().step();
    }
  };
  run(130);  // buffers grow to what a round trip needs
  const int entersBefore = tally->enters, exitsBefore = tally->exits;
  AllocationCount allocations;
  ASSERT_TRUE(allocations.installed());
  run(130);
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_EQ(tally->enters - entersBefore, 400) << "the crowd went through the last gate and back";
  EXPECT_EQ(tally->exits - exitsBefore, 400);
}

}  // namespace

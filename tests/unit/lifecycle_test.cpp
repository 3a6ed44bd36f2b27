/*
 * Pins down which hooks a component gets, and in what order, while its object is switched on and
 * off, moved, destroyed, instantiated, pooled or carried through a scene reload. Recorder
 * components append "name:hook" entries to the fixture's log, and the tests advance the loop by
 * hand and compare whole logs, so an extra, missing or misplaced hook fails as well. Clearing the
 * log separates the phases of a test. Creation and activation run inside the call that causes them
 * or at the end of the enclosing build, whereas set-up waits for the next frame. Small components
 * defined beside their tests add routines, timed calls and self-destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loop_support.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

struct LifecycleTest : ::testing::Test {
  Log log;  // declared first so that it outlives the loop's destruction hooks
  FrameLoop loop;
  // This refers into the loop, and members are initialised in the order they are declared, so it
  // has to stay below it.
  Scene& scene = loop.scene();
};

// ---- activation ---------------------------------------------------------------------------

TEST_F(LifecycleTest, InactiveObjectStartsItsComponentsOnFirstActivation) {
  Object& o = scene.createObject("o");
  // The object is switched off before the component is added; on an active object, adding the
  // recorder would run creation and activation at once.
  o.setActive(false);
  o.addComponent<Recorder>(log, "r");
  runFrames(loop, 2);
  EXPECT_TRUE(log.empty()) << "nothing runs while never active";

  // Creation and activation happen inside this call, with no frame in between. Set-up does not: it
  // appears only after the next runFrame, just ahead of the first step.
  o.setActive(true);
  EXPECT_EQ(log, (Log{"r:create", "r:activate"}));
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"r:create", "r:activate", "r:setup", "r:step", "r:late"}));

  log.clear();
  o.setActive(false);
  EXPECT_EQ(log, (Log{"r:deactivate"}));
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"r:deactivate"})) << "no steps while inactive";

  log.clear();
  o.setActive(true);
  o.setActive(true);  // already active: nothing
  EXPECT_EQ(log, (Log{"r:activate"})) << "creation and set-up run only once";
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"r:activate", "r:step", "r:late"}));
}

TEST_F(LifecycleTest, ActivatingAParentStartsTheWholeSubtree) {
  Object& parent = scene.createObject("parent");
  parent.setActive(false);
  Object& child = scene.createObject("child", &parent.node());
  Object& hidden = scene.createObject("hidden", &child.node());
  hidden.setActive(false);
  // The components are added child first and parent last, so that creation order and hierarchy
  // order differ. Starting follows the first and logs the child before the parent; switching off
  // follows the second and logs the parent before the child.
  child.addComponent<OrderedRecorder<0>>(log, "child");
  hidden.addComponent<OrderedRecorder<0>>(log, "hidden");
  parent.addComponent<OrderedRecorder<0>>(log, "parent");
  // Being active in the hierarchy takes the object's own flag and those of its ancestors. The
  // child keeps its own flag on while the parent is off, which is why the parent's activation
  // alone can start it, while hidden stays off by its own flag.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_TRUE(log.empty());

  parent.setActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_FALSE(hidden.activeInHierarchy());
  // One batch: all creations, then all activations, by creation order at equal execution order.
  EXPECT_EQ(log, (Log{"child:create", "parent:create", "child:activate", "parent:activate"}));

  log.clear();
  parent.setActive(false);
  EXPECT_EQ(log, (Log{"parent:deactivate", "child:deactivate"}));  // hierarchy order
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
  Object& off = scene.createObject("off");
  off.setActive(false);
  Object& o = scene.createObject("o");
  o.addComponent<Recorder>(log, "r");
  log.clear();
  // Nobody calls setActive on the object here: moving it under a switched-off parent is enough to
  // deactivate it, and moving it back to the root activates it again, since its own flag never
  // changed. The second activation brings no second creation.
  o.node().setParent(&off.node());
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_EQ(log, (Log{"r:deactivate"}));
  o.node().setParent(nullptr);
  EXPECT_EQ(log, (Log{"r:deactivate", "r:activate"}));
}

TEST_F(LifecycleTest, DeactivatedBeforeItsSetUpWaitsForTheNextActivation) {
  Object& o = scene.createObject("o");
  o.addComponent<Recorder>(log, "r");
  // The object goes off after its activation but before the first frame, so the pending set-up
  // must be dropped for now and not run on an inactive object. It is still owed, and comes in the
  // first frame after the next activation, without a second creation.
  o.setActive(false);
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"r:create", "r:activate", "r:deactivate"}));
  log.clear();
  o.setActive(true);
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"r:activate", "r:setup", "r:step", "r:late"}));
}

// Hooks come in pairs: a component that never had its creation or activation must not be told of a
// deactivation or destruction, since it has nothing to undo.
TEST_F(LifecycleTest, NeverCreatedComponentsGetNoDestructionHooks) {
  Object& o = scene.createObject("o");
  o.setActive(false);
  o.addComponent<Recorder>(log, "r");
  scene.destroy(o);
  loop.runFrame(kFrame);
  EXPECT_TRUE(log.empty());
}

// ---- routines and scheduled calls follow their owner -----------------------------------------

struct Ticker : Component {
  // Logs routine ticks and a timed call, each stamped with the frame number, as in "tick@1", so a
  // test can read off when its owner's work stopped. It keeps a pointer to the log, which must
  // outlive it.
  explicit Ticker(Log& log) : out(&log) {}
  void note(const std::string& what) const {
    out->push_back(what + "@" + std::to_string(platform::time().frameCount));
  }
  // This is an ordinary method and not a hook, so each test chooses when the work begins, or
  // leaves it out. The routine is known by the name "tick", which isRoutineRunning looks up later.
  void start() {
    startRoutine("tick", Tick());
    scheduleCall("ring", 0.05f, [this] { note("ring"); });
  }
  Routine Tick() {
    for (;;) {
      // Waiting comes before the note, so starting the routine logs nothing by itself. The loop
      // has no exit of its own; it ends when the owner is deactivated or destroyed.
      co_await nextFrame();
      note("tick");
    }
  }
  Log* out;
};

TEST_F(LifecycleTest, DestroyedOwnerRunsNoRoutinesAndNoCalls) {
  for (const bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    log.clear();
    Object& o = scene.createObject("o");
    o.addComponent<Ticker>(log).start();
    if (now)
      scene.destroyNow(o);
    else
      scene.destroy(o);
    // The first of the ten frames has the number frameCount - 9, so in the first round, ending at
    // frame 10, the one entry is tick@1. With destroyNow even that tick is missing. The call due
    // after 0.05 s must never ring in either round, although ten frames leave it time enough.
    runFrames(loop, 10);
    // Destroyed at the end of its frame, the routine still had that frame's pass.
    EXPECT_EQ(log, now ? Log{} : Log{"tick@" + std::to_string(loop.time().frameCount - 9)});
    // Zero counts show that the entries were really removed, not just passed over while their
    // owner is gone.
    EXPECT_EQ(loop.routines().count(), 0u);
    EXPECT_EQ(loop.calls().count(), 0u);
  }
}

// The routine ticks in frame 1 and stops for good when the object goes off. The timed call is not
// tied to activation: it rings in frame 3 while the object is still off. Frames 6 and 7, after
// switching on again, add nothing.
TEST_F(LifecycleTest, DeactivationStopsRoutinesButNotScheduledCalls) {
  Object& o = scene.createObject("o");
  Ticker& ticker = o.addComponent<Ticker>(log);
  ticker.start();
  loop.runFrame(kFrame);
  o.setActive(false);
  EXPECT_FALSE(ticker.isRoutineRunning("tick"));
  runFrames(loop, 4);
  o.setActive(true);  // stopped routines stay stopped
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"tick@1", "ring@3"}));
}

// ---- building and instantiating -----------------------------------------------------------

using Lid = OrderedRecorder<-5>;

// A crate with a lid child; the lid's type runs earlier.
FunctionBlueprint crateBlueprint(Log& log) {
  // The log is captured by reference and so must outlive the blueprint. The crate's recorder is
  // added before the lid's, so wherever the lid comes first in a log, that is due to its execution
  // order of -5 and not to the order of adding.
  return FunctionBlueprint([&log](Scene& scene, Node* parent) -> Object& {
    Object& crate = scene.createObject("Crate", parent);
    crate.addComponent<Recorder>(log, "crate");
    Object& lid = scene.createObject("Lid", &crate.node());
    lid.addComponent<Lid>(log, "lid");
    lid.node().setLocalPosition({0, 1, 0});
    return crate;
  });
}

struct Instantiator : Recorder {
  Instantiator(Log& log, const Blueprint& blueprint)
      : Recorder(log, "spawner"), blueprint_(&blueprint) {}
  // Instantiating in the middle of a step shows what runs inside the call: the note written
  // straight after it lands behind the new objects' creation and activation entries. The flag
  // limits this to one crate, as another one each frame would add its hooks to the second frame's
  // log. The blueprint is held by pointer and must outlive the component.
  void onStep() override {
    note("step");
    if (spawned) return;
    spawned = true;
    Object& made = object().scene().instantiate(*blueprint_, Vec3(5, 0, 0), eulerDegrees(0, 90, 0));
    note("instantiated " + made.name());
  }
  const Blueprint* blueprint_;
  bool spawned = false;
};

TEST_F(LifecycleTest, InstantiatingCreatesAndActivatesInsideTheCall) {
  Lid::registerOrder();
  const FunctionBlueprint crate = crateBlueprint(log);
  scene.createObject("spawner").addComponent<Instantiator>(log, crate);
  log.clear();
  loop.runFrame(kFrame);
  // The crate and lid get creation and activation here but no set-up, step or late step, although
  // the frame is still running. Those begin with the next frame.
  EXPECT_EQ(log, (Log{"spawner:setup", "spawner:step", "lid:create", "crate:create", "lid:activate",
                      "crate:activate", "spawner:instantiated Crate", "spawner:late"}));
  log.clear();
  loop.runFrame(kFrame);
  // Both set-ups finish before any step begins. Within a phase the lid leads by its execution
  // order, and the spawner precedes the crate because it is older at an equal order.
  EXPECT_EQ(log, (Log{"lid:setup", "crate:setup", "lid:step", "spawner:step", "crate:step",
                      "lid:late", "spawner:late", "crate:late"}));

  Object* made = scene.find("Crate");
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->node().position().x, 5.0f, 1e-5f);
  // The crate is turned by 90 degrees about the y axis, and the lid's offset lies along that axis,
  // so its world height stays 1.
  const Vec3 lid = scene.find("Crate/Lid")->node().position();
  EXPECT_NEAR(lid.y, 1.0f, 1e-5f);
}

TEST_F(LifecycleTest, InstantiatingUnderAParentAndInactive) {
  Lid::registerOrder();
  const FunctionBlueprint crate = crateBlueprint(log);
  Object& shelf = scene.createObject("Shelf");
  shelf.node().setLocalPosition({0, 3, 0});
  Object& made = scene.instantiate(crate, &shelf.node());
  EXPECT_EQ(made.node().parent(), &shelf.node());
  EXPECT_NEAR(made.node().position().y, 3.0f, 1e-5f);
  // Creation and activation for the crate and for the lid make four entries; with no frame run
  // there is no set-up yet.
  EXPECT_EQ(log.size(), 4u);

  // A template whose root is switched off starts nothing until it is switched on.
  log.clear();
  // The template switches its root off while it is still being built. That works because hooks are
  // held back until the build ends; if they ran as each component was added, the log would already
  // hold entries when instantiate returns.
  const FunctionBlueprint hiddenCrate([&](Scene& s, Node* parent) -> Object& {
    Object& root = crate.build(s, parent);
    root.setActive(false);
    return root;
  });
  Object& hidden = scene.instantiate(hiddenCrate, nullptr);
  EXPECT_TRUE(log.empty());
  hidden.setActive(true);
  EXPECT_EQ(log, (Log{"lid:create", "crate:create", "lid:activate", "crate:activate"}));
}

// Builds nest, and the inner endBuild starts nothing. The outer one then starts a and b as a
// single batch, with both creations ahead of both activations, so an object can rely on the others
// in its batch having been created when it is activated.
TEST_F(LifecycleTest, NestedBuildsStartEverythingAtTheOutermostEnd) {
  scene.beginBuild();
  scene.createObject("a").addComponent<Recorder>(log, "a");
  scene.beginBuild();
  scene.createObject("b").addComponent<Recorder>(log, "b");
  scene.endBuild();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(scene.isBuilding());
  scene.endBuild();
  EXPECT_FALSE(scene.isBuilding());
  EXPECT_EQ(log, (Log{"a:create", "b:create", "a:activate", "b:activate"}));
}

// Destroys its own object at once from a hook; nothing may touch it afterwards.
struct Vanisher : Component {
  // The flag picks the hook that destroys the object: activation, which runs while the component
  // is still being added, or set-up, which runs inside the next frame.
  explicit Vanisher(bool inSetUp) : inSetUp_(inSetUp) {}
  void onActivate() override {
    if (!inSetUp_) object().scene().destroyNow(object());
  }
  void onSetUp() override {
    if (inSetUp_) object().scene().destroyNow(object());
  }
  void onStep() override { ++steps; }
  bool inSetUp_;
  int steps = 0;
};

TEST_F(LifecycleTest, ObjectDestroyedAtOnceFromItsOwnHook) {
  for (const bool inSetUp : {false, true}) {
    SCOPED_TRACE(inSetUp ? "from set-up" : "from activation");
    Object& o = scene.createObject("vanishing");
    // The reference is taken before the component is added because in the first round the object
    // is already destroyed when addComponent returns. From there on o must not be used, nor the
    // component that addComponent returns; the test goes by this reference and by name.
    const ObjectRef ref = &o;
    o.addComponent<Vanisher>(inSetUp);
    // This gives the loop another component to handle after the vanishing one, so that a removal
    // in the middle of a pass is followed by further work.
    scene.createObject("bystander").addComponent<Recorder>(log, "bystander");
    runFrames(loop, 2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.find("vanishing"), nullptr);
  }
}

// ---- reloading ----------------------------------------------------------------------------

TEST_F(LifecycleTest, ReloadKeepsSurvivorsAndDropsTheRest) {
  Object& keeper = scene.createObject("Keeper");
  keeper.keepThroughReloads();
  Ticker& keeperTicker = keeper.addComponent<Ticker>(log);
  int built = 0;
  // The loader runs for the first load and again for each reload, and the counter in the name
  // tells which run made a level. The new level's Ticker is never started, so Level2 adds nothing
  // to the log.
  scene.setLoader([&](Scene& s) {
    ++built;
    Object& level = s.createObject("Level" + std::to_string(built));
    s.createObject("Piece", &level.node());
    level.addComponent<Ticker>(log);
  });
  scene.load();
  ASSERT_NE(scene.find("Level1"), nullptr);
  const ObjectRef level1 = scene.find("Level1");
  const ObjectRef piece1 = scene.find("Level1/Piece");
  level1->getComponent<Ticker>()->start();
  keeperTicker.start();  // ticks and rings for the keeper too
  log.clear();

  scene.requestReload();
  EXPECT_TRUE(scene.isReloadRequested());
  EXPECT_TRUE(level1) << "the reload waits for the end of the frame";
  loop.runFrame(kFrame);
  EXPECT_FALSE(scene.isReloadRequested());
  EXPECT_EQ(scene.loadCount(), 2);
  EXPECT_FALSE(level1);
  EXPECT_FALSE(piece1);
  EXPECT_TRUE(ObjectRef(&keeper));
  ASSERT_NE(scene.find("Level2"), nullptr);
  // The roots are Keeper and Level2; Piece hangs below the level and does not count as a root.
  EXPECT_EQ(scene.rootNodes().size(), 2u);

  runFrames(loop, 3);
  // Both ticked in frame 1 before the reload; afterwards only the keeper ticks and rings.
  EXPECT_EQ(log, (Log{"tick@1", "tick@1", "tick@2", "tick@3", "ring@3", "tick@4"}));
}

TEST_F(LifecycleTest, ReloadNowReplacesTheSceneAtOnce) {
  int built = 0;
  scene.setLoader([&](Scene& s) {
    ++built;
    s.createObject("Level").addComponent<Recorder>(log, "level" + std::to_string(built));
  });
  scene.load();
  scene.reloadNow();
  // The old level gets its full ending before the new one is created, so the two never run side by
  // side. No frame has run, hence no set-up entry for either.
  EXPECT_EQ(log, (Log{"level1:create", "level1:activate", "level1:deactivate", "level1:destroy",
                      "level2:create", "level2:activate"}));
  EXPECT_EQ(scene.loadCount(), 2);
  EXPECT_EQ(scene.rootNodes().size(), 1u);
}

TEST_F(LifecycleTest, ReloadAskedForDuringALoadWaitsForTheNextFrame) {
  // A scene that asks to be reloaded from its own creation must not reload forever in one frame.
  int built = 0;
  scene.setLoader([&](Scene& s) {
    ++built;
    s.createObject("Level");
    // Each load asks for another, and the request made during a load has to be kept for the next
    // frame. The build count therefore goes 1, 2, 3, one step per frame; serving the request at
    // once would never return.
    s.requestReload();
  });
  scene.load();
  EXPECT_EQ(built, 1);
  loop.runFrame(kFrame);
  EXPECT_EQ(built, 2);
  loop.runFrame(kFrame);
  EXPECT_EQ(built, 3);
  EXPECT_EQ(scene.rootNodes().size(), 1u);
}

// The one music player: a second copy made by a later load removes itself on creation.
struct MusicPlayer : Component {
  // Being static, this outlives a single test, so the test below clears it before and after its
  // work.
  static inline Ref<MusicPlayer> instance;
  void onCreate() override {
    // The first copy finds no instance and registers itself. A later one finds the first and
    // returns before it can take over the instance or mark itself to be kept. The plain destroy
    // lets the running hook and the rest of the load finish before the object goes.
    if (instance && instance.get() != this) {
      object().scene().destroy(object());
      return;
    }
    instance = this;
    object().keepThroughReloads();
  }
};

TEST_F(LifecycleTest, SurvivingSingletonDestroysItsCopyOnCreation) {
  MusicPlayer::instance = nullptr;
  int built = 0;
  scene.setLoader([&](Scene& s) {
    ++built;
    Object& music = s.createObject("Music");
    music.addComponent<MusicPlayer>();
    music.addComponent<Recorder>(log, "music" + std::to_string(built));
    s.createObject("Level");
  });
  scene.load();
  // This frame gets the set-up of the first player out of the way before the log is cleared, so
  // that only steps remain to be expected of it later.
  loop.runFrame(kFrame);
  MusicPlayer* first = MusicPlayer::instance.get();
  ASSERT_NE(first, nullptr);
  log.clear();

  scene.requestReload();
  loop.runFrame(kFrame);
  EXPECT_EQ(MusicPlayer::instance.get(), first);
  EXPECT_EQ(scene.find("Music"), &first->object()) << "exactly one Music left";
  loop.runFrame(kFrame);
  // The copy is created and activated by the load, then gone before its first frame.
  EXPECT_EQ(entriesOf(log, "music2"),
            (Log{"music2:create", "music2:activate", "music2:deactivate", "music2:destroy"}));
  // Two frames have run since the log was cleared, each giving one step and one late step. There
  // is no deactivation or second creation, so the reload passed the kept object by.
  EXPECT_EQ(entriesOf(log, "music1"),
            (Log{"music1:step", "music1:late", "music1:step", "music1:late"}));
  MusicPlayer::instance = nullptr;
}

// ---- app-wide notifications ---------------------------------------------------------------

struct NoticeListener : Component {
  void onAppQuit() override { ++quits; }
  void onPause(bool paused) override { pauses.push_back(paused); }
  int quits = 0;
  std::vector<bool> pauses;
};

TEST_F(LifecycleTest, QuitAndPauseReachActiveCreatedComponents) {
  NoticeListener& awake = scene.createObject("awake").addComponent<NoticeListener>();
  Object& sleeping = scene.createObject("sleeping");
  NoticeListener& asleep = sleeping.addComponent<NoticeListener>();
  loop.runFrame(kFrame);
  // Created, not yet set up: quitting before the first frame must still reach it (the settings
  // are saved at quit).
  NoticeListener& fresh = scene.createObject("fresh").addComponent<NoticeListener>();
  Object& unborn = scene.createObject("unborn");
  unborn.setActive(false);
  NoticeListener& neverCreated = unborn.addComponent<NoticeListener>();
  // This listener was created and set up, and is off only at the time of the notices, while the
  // one on unborn never had its creation. Both must hear nothing, for different reasons.
  sleeping.setActive(false);
  loop.sendPause(true);
  loop.sendPause(false);
  loop.sendAppQuit();
  for (const NoticeListener* l : {&awake, &fresh}) {
    EXPECT_EQ(l->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(l->quits, 1);
  }
  for (const NoticeListener* l : {&asleep, &neverCreated}) {
    EXPECT_TRUE(l->pauses.empty());
    EXPECT_EQ(l->quits, 0);
  }
  // The second quit reaches awake, bringing its count to 2. The reference fresh is dead from here
  // on and must not be read.
  scene.destroyNow(fresh.object());
  loop.sendAppQuit();
  EXPECT_EQ(awake.quits, 2) << "a destroyed listener leaves the list and the rest still hear";
}

// ---- pools ------------------------------------------------------------------------------

// An effect used again from its pool starts as a new one would: made ahead it runs nothing; taken,
// it is created and activated at once and set up before the next frame; put back, it is only
// deactivated; taken again, it is set up again and steps after what was made before the take.
TEST_F(LifecycleTest, APooledEffectStartsAnewEachTimeItIsTaken) {
  // The same blueprint object is passed to each pool call below; it stands for the pool that the
  // instance is taken from and put back into.
  const FunctionBlueprint effect([this](Scene& s, Node* parent) -> Object& {
    Object& o = s.createObject("fx", parent);
    o.addComponent<Recorder>(log, "fx");
    return o;
  });
  scene.createObject("older").addComponent<Recorder>(log, "older");
  runFrames(loop, 1);
  scene.fillPool(effect, 1);
  runFrames(loop, 1);
  EXPECT_EQ(entriesOf(log, "fx"), Log{}) << "made ahead, it runs no hook";

  log.clear();
  Object& taken = scene.takeFromPool(effect, Vec3(1.0f, 2.0f, 3.0f), kIdentity);
  EXPECT_EQ(log, (Log{"fx:create", "fx:activate"}));
  EXPECT_EQ(taken.node().position(), Vec3(1.0f, 2.0f, 3.0f));
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"fx:create", "fx:activate", "fx:setup", "older:step", "fx:step",
                      "older:late", "fx:late"}));

  log.clear();
  // A delay of zero still means the end of the coming frame: the effect gets its step and late
  // step first, and then the deactivation.
  scene.putBackLater(effect, taken, 0.0f);
  loop.runFrame(kFrame);
  EXPECT_EQ(entriesOf(log, "fx"), (Log{"fx:step", "fx:late", "fx:deactivate"}))
      << "put back at the end of the frame, not destroyed";
  EXPECT_FALSE(taken.activeSelf());

  // This object is made after the effect's instance but before its second take. If the reused
  // instance kept its first place in the order, it would step ahead of newer; the log below
  // expects it behind.
  scene.createObject("newer").addComponent<Recorder>(log, "newer");
  runFrames(loop, 1);
  log.clear();
  Object& again = scene.takeFromPool(effect, Vec3(0.0f), kIdentity);
  EXPECT_EQ(&again, &taken) << "the same instance";
  EXPECT_EQ(log, (Log{"fx:activate"})) << "created only once";
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"fx:activate", "fx:setup", "older:step", "newer:step", "fx:step",
                      "older:late", "newer:late", "fx:late"}))
      << "set up again, and after the newer object";

  // A second take while the first is out makes a new instance.
  log.clear();
  // The pool was filled with one instance, and that one has not been put back, so the take has to
  // build another. A new instance gets its creation hook, which the reused one did not get a
  // second time.
  Object& second = scene.takeFromPool(effect, Vec3(0.0f), kIdentity);
  EXPECT_NE(&second, &taken);
  EXPECT_EQ(log, (Log{"fx:create", "fx:activate"}));
}

}  // namespace

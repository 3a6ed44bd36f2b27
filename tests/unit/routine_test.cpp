/*
 * Checks how the frame loop schedules coroutines that a component starts: where each part runs,
 * what a wait resumes on, how nested routines hand control back, and what a stop reaches. A test
 * starts routines on a Runner, runs frames and compares the whole log, so a missing, extra or
 * misplaced resume fails it. The first part runs inside startRoutine, hence the entries stamped 0;
 * several tests clear the log after starting to look at the passes alone.
 */
#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loop_support.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// Routines write "what@frame" so a test sees both order and timing.
struct Runner : Component {
  explicit Runner(Log& log) : out(&log) {}
  void note(const std::string& what) const {
    out->push_back(what + "@" + std::to_string(platform::time().frameCount));
  }

  Routine TwoParts() {
    note("first");
    co_await nextFrame();
    note("second");
  }
  Routine Wait(float s) {
    co_await seconds(s);
    note("woke");
  }
  // The tag is taken by value because the coroutine lives on after the call returns; a reference
  // to the caller's temporary string would dangle after the first wait. The loop has no end, so
  // the routine runs until it is stopped.
  Routine EveryFrame(std::string tag) {
    for (;;) {
      note(tag);
      co_await nextFrame();
    }
  }
  Routine Frames(int n, std::string tag) {
    for (int i = 0; i < n; ++i) co_await nextFrame();
    note(tag);
  }
  Routine AfterFixedSteps() {
    for (;;) {
      co_await nextFixedStep();
      note("after-fixed");
    }
  }
  Routine WaitFor(RoutineHandle target) {
    co_await routineEnd(target);
    note("waiter resumed");
  }
  Routine Child(int frames) {
    note("child start");
    for (int i = 0; i < frames; ++i) co_await nextFrame();
    note("child end");
  }
  Routine Parent(int childFrames) {
    note("parent start");
    co_await Child(childFrames);
    note("parent end");
  }
  Routine Grandparent() {
    note("grandparent start");
    co_await Parent(1);
    note("grandparent end");
  }
  Routine StopsItself() {
    note("before");
    // The stop finds the routine by its name, so a test has to start it as "self"; the code after
    // it still runs until the next co_await.
    stopRoutine("self");
    note("after stop");
    co_await nextFrame();
    note("never");
  }
  Routine ChildStoppingItsParent() {
    note("child");
    stopRoutine("parent");
    co_await nextFrame();
    note("never");
  }
  Routine ParentOfAStopper() {
    co_await ChildStoppingItsParent();
    note("never");
  }
  Routine Jitter(std::string tag, float interval) {
    for (;;) {
      note(tag);
      co_await seconds(interval);
    }
  }
  // Starts many routines from inside the pass, then awaits a routine of its own.
  Routine Spawner(int count) {
    co_await nextFrame();
    note("spawner");
    // Each startRoutine call runs the new routine's first note before it returns, so the tags s0,
    // s1 and so on come in loop order, ahead of Child's.
    for (int i = 0; i < count; ++i)
      startRoutine("spawned", Jitter("s" + std::to_string(i), 2 * kFrame));
    co_await Child(3);
    note("spawner end");
  }
  Routine StartsAnother() {
    co_await nextFrame();
    startRoutine("spawned", EveryFrame("spawned"));
  }

  Log* out;
};

struct RoutineTest : ::testing::Test {
  // Declared before the loop, so it is destroyed after it and the runners' pointers to it hold to
  // the end. The object and runner below need the loop already built.
  Log log;
  FrameLoop loop;
  Object& object = loop.scene().createObject("runner");
  Runner& runner = object.addComponent<Runner>(log);
};

TEST_F(RoutineTest, FirstPartRunsInsideStartRestInNextFramePass) {
  runner.startRoutine(runner.TwoParts());
  EXPECT_EQ(log, (Log{"first@0"}));
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"first@0", "second@1"}));
  EXPECT_EQ(loop.routines().count(), 0u);
}

// Started from a step, the routine must not be resumed again in the same frame's pass.
struct StepStarter : Runner {
  using Runner::Runner;
  void onStep() override {
    if (!started) startRoutine(TwoParts());
    started = true;
  }
  bool started = false;
};

TEST_F(RoutineTest, StartedDuringAStepResumesNextFrame) {
  object.addComponent<StepStarter>(log);
  runFrames(loop, 3);
  EXPECT_EQ(log, (Log{"first@1", "second@2"}));
}

// StartsAnother resumes in frame 1 and starts the endless routine there. A second "spawned@1"
// would mean the pass also resumed the routine it had just been given.
TEST_F(RoutineTest, StartedByARoutineRunsItsFirstPartOnceThatFrame) {
  runner.startRoutine(runner.StartsAnother());
  runFrames(loop, 3);
  EXPECT_EQ(log, (Log{"spawned@1", "spawned@2", "spawned@3"}));
}

// Each case needs its own loop, so no fixture here.
TEST(Routine, WaitsAreInScaledTime) {
  struct Case {
    float timeScale;
    float wait;
    int wakeFrame;  // frames of 1/60 s
  };
  // The wake frame is the wait divided by the scaled frame time: 0.1 s at scale 0.2 is 0.1 / (0.2
  // / 60) = 30 frames, and 0.5 s at scale 2 is 15. A wait of 0 still suspends and comes back in
  // the next frame.
  const Case cases[] = {
      {1.0f, 0.1f, 6}, {0.2f, 0.1f, 30}, {2.0f, 0.5f, 15}, {1.0f, 0.0f, 1}, {0.5f, 1.0f, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " wait " << c.wait);
    Log woke;
    FrameLoop local;
    Runner& r = local.scene().createObject("r").addComponent<Runner>(woke);
    local.time().timeScale = c.timeScale;
    r.startRoutine(r.Wait(c.wait));
    runFrames(local, c.wakeFrame - 1);
    // The message reads woke.front() just when the check fails, and then the log has an entry to
    // read.
    EXPECT_TRUE(woke.empty()) << "woke early: " << woke.front();
    local.runFrame(kFrame);
    EXPECT_EQ(woke, (Log{"woke@" + std::to_string(c.wakeFrame)}));
  }
}

TEST_F(RoutineTest, ScaleZeroHoldsAWaitUntilTimeMovesAgain) {
  loop.time().timeScale = 0.0f;
  runner.startRoutine(runner.Wait(0.1f));
  // Frames are still counted at scale 0, but no scaled time passes. The 6 frames at scale 1 then
  // make up the full 0.1 s, which gives 600 + 6 = 606.
  runFrames(loop, 600);
  EXPECT_TRUE(log.empty());
  loop.time().timeScale = 1.0f;
  runFrames(loop, 6);
  EXPECT_EQ(log, (Log{"woke@606"}));
}

struct FixedStepWatcher : Runner {
  using Runner::Runner;
  void onStep() override { note("step"); }
};

TEST_F(RoutineTest, FixedStepWaitResumesRightAfterTheFixedStep) {
  FixedStepWatcher& watcher = object.addComponent<FixedStepWatcher>(log);
  // The callback writes to the log directly, without a frame stamp. Each frame then shows the
  // order: fixed step, routines waiting for it, component steps.
  loop.setFixedStep([&] { log.push_back("fixed"); });
  watcher.startRoutine(watcher.AfterFixedSteps());
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"fixed", "after-fixed@1", "step@1", "fixed", "after-fixed@2", "step@2"}));
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
  // Ends in a pass: the waiter goes on at once, in the same frame.
  const RoutineHandle target = runner.startRoutine(runner.Frames(2, "target done"));
  runner.startRoutine(runner.WaitFor(target));
  runFrames(loop, 3);
  EXPECT_EQ(log, (Log{"target done@2", "waiter resumed@2"}));
}

TEST_F(RoutineTest, WaitingForARoutineThatHasAlreadyEndedDoesNotWait) {
  const RoutineHandle target = runner.startRoutine(runner.Frames(0, "target done"));
  EXPECT_FALSE(loop.routines().isRunning(target));
  runner.startRoutine(runner.WaitFor(target));
  EXPECT_EQ(log, (Log{"target done@0", "waiter resumed@0"}));
  runner.startRoutine(runner.WaitFor(RoutineHandle{}));  // a none handle has ended, too
  EXPECT_EQ(log.back(), "waiter resumed@0");
}

TEST_F(RoutineTest, WaitingForAStoppedRoutineResumesInTheNextPass) {
  const RoutineHandle target = runner.startRoutine(runner.Frames(100, "target done"));
  runner.startRoutine(runner.WaitFor(target));
  runner.stopRoutine(target);
  // The stop itself does not run the waiter; it goes on in the frame that follows, and the
  // target's own note never comes.
  EXPECT_TRUE(log.empty());
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"waiter resumed@1"}));
}

// With 0 child frames the whole chain runs inside startRoutine. With 2, the parent ends in the
// same pass as the child, not one frame later.
TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  struct Case {
    int childFrames;
    Log atStart;
    Log afterThreeFrames;
  };
  const Case cases[] = {
      {0,
       {"parent start@0", "child start@0", "child end@0", "parent end@0"},
       {"parent start@0", "child start@0", "child end@0", "parent end@0"}},
      {2,
       {"parent start@0", "child start@0"},
       {"parent start@0", "child start@0", "child end@2", "parent end@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.childFrames);
    Log log;
    FrameLoop loop;
    Runner& runner = loop.scene().createObject("r").addComponent<Runner>(log);
    runner.startRoutine("parent", runner.Parent(c.childFrames));
    EXPECT_EQ(log, c.atStart);
    runFrames(loop, 3);
    EXPECT_EQ(log, c.afterThreeFrames);
    EXPECT_EQ(loop.routines().count(), 0u);
  }
}

TEST_F(RoutineTest, NestingTwoLevelsDeep) {
  runner.startRoutine(runner.Grandparent());
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"grandparent start@0", "parent start@0", "child start@0", "child end@1",
                      "parent end@1", "grandparent end@1"}));
}

TEST_F(RoutineTest, StoppingAParentStopsTheRoutineItIsAwaiting) {
  runner.startRoutine("parent", runner.Parent(5));
  // The awaited routine is counted as one of its own, which makes two; the stop then removes both
  // before any frame runs.
  EXPECT_EQ(loop.routines().count(), 2u);
  runner.stopRoutine("parent");
  EXPECT_EQ(loop.routines().count(), 0u);
  runFrames(loop, 10);
  EXPECT_EQ(log, (Log{"parent start@0", "child start@0"}));
}

TEST_F(RoutineTest, ANestedRoutineStoppingItsParentEndsAtItsNextWait) {
  runner.startRoutine("parent", runner.ParentOfAStopper());
  // The child stops its parent while startRoutine is still running the first part, so the name is
  // already known by then. Both are gone when the call returns.
  EXPECT_EQ(loop.routines().count(), 0u);
  runFrames(loop, 3);
  EXPECT_EQ(log, (Log{"child@0"}));
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
  runner.startRoutine("blink", runner.EveryFrame("blink a"));
  runner.startRoutine("blink", runner.EveryFrame("blink b"));
  runner.startRoutine("other", runner.EveryFrame("other"));
  log.clear();
  runner.stopRoutine("blink");
  EXPECT_FALSE(runner.isRoutineRunning("blink"));
  EXPECT_TRUE(runner.isRoutineRunning("other"));
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"other@1", "other@2"}));
}

TEST_F(RoutineTest, StopByNameLeavesOtherComponentsAlone) {
  Runner& second = loop.scene().createObject("second").addComponent<Runner>(log);
  runner.startRoutine("blink", runner.EveryFrame("mine"));
  second.startRoutine("blink", second.EveryFrame("theirs"));
  log.clear();
  runner.stopRoutine("blink");
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"theirs@1"}));
}

TEST_F(RoutineTest, StopByHandle) {
  const RoutineHandle a = runner.startRoutine(runner.EveryFrame("a"));
  runner.startRoutine(runner.EveryFrame("b"));
  log.clear();
  runner.stopRoutine(a);
  EXPECT_FALSE(loop.routines().isRunning(a));
  runner.stopRoutine(a);  // stopping twice is harmless
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"b@1"}));
}

TEST_F(RoutineTest, ARoutineStoppingItselfRunsOnlyToItsNextWait) {
  runner.startRoutine("self", runner.StopsItself());
  EXPECT_EQ(log, (Log{"before@0", "after stop@0"}));
  EXPECT_FALSE(runner.isRoutineRunning("self"));
  EXPECT_EQ(loop.routines().count(), 0u);
  runFrames(loop, 3);
  EXPECT_EQ(log, (Log{"before@0", "after stop@0"}));
}

// A routine that stops the others of its owner from inside the pass.
struct Stopper : Runner {
  using Runner::Runner;
  Routine StopOthersNextFrame() {
    co_await nextFrame();
    note("stopper");
    stopRoutine("victim");
  }
};

// A pass goes in start order: the early victim has had its turn in frame 1 when the stopper runs,
// while the late one is still due and must be passed over. Frame 2 then has nothing to resume.
TEST_F(RoutineTest, StoppedLaterInTheSamePassDoesNotRun) {
  Stopper& stopper = object.addComponent<Stopper>(log);
  stopper.startRoutine("victim", stopper.EveryFrame("early victim"));
  stopper.startRoutine(stopper.StopOthersNextFrame());
  stopper.startRoutine("victim", stopper.EveryFrame("late victim"));
  log.clear();
  runFrames(loop, 2);
  EXPECT_EQ(log, (Log{"early victim@1", "stopper@1"}));
}

TEST_F(RoutineTest, StoppedRoutineSlotsAreReusedWithoutConfusingOldHandles) {
  const RoutineHandle old = runner.startRoutine(runner.EveryFrame("old"));
  runner.stopRoutine(old);
  loop.runFrame(kFrame);  // lets the stopped slot be reused
  const RoutineHandle fresh = runner.startRoutine(runner.EveryFrame("fresh"));
  EXPECT_FALSE(loop.routines().isRunning(old));
  EXPECT_TRUE(loop.routines().isRunning(fresh));
  runner.stopRoutine(old);
  EXPECT_TRUE(loop.routines().isRunning(fresh));
}

// The routines due in a pass resume in the order they started, whatever they wait for and
// however their waits fall: the crowd's jitters draw their random numbers in that order.
TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheyStartedWhateverTheyWaitFor) {
  runner.startRoutine("a", runner.Jitter("a", 3 * kFrame));
  runner.startRoutine("b", runner.EveryFrame("b"));
  runner.startRoutine("c", runner.Jitter("c", 2 * kFrame));
  const RoutineHandle d = runner.startRoutine("d", runner.Frames(4, "d"));
  runner.startRoutine("e", runner.WaitFor(d));
  runner.startRoutine("f", runner.Jitter("f", kFrame));
  log.clear();
  runFrames(loop, 6);
  // In start order a wakes on frames 3 and 6, c on 2, 4 and 6, b and f on each frame. In frame 4,
  // d ends and e, started after d and before f, goes on between them. Handling one kind of wait
  // after another would break this order.
  EXPECT_EQ(log, (Log{"b@1", "f@1",                       //
                      "b@2", "c@2", "f@2",                //
                      "a@3", "b@3", "f@3",                //
                      "b@4", "c@4", "d@4", "waiter resumed@4", "f@4",  //
                      "b@5", "f@5",                       //
                      "a@6", "b@6", "c@6", "f@6"}));
}

TEST_F(RoutineTest, RoutinesStartedInsideThePassLeaveItsOrderAndTheirStarterAsTheyWere) {
  // Hundreds started by one due routine grow the scheduler's lists in the middle of the pass:
  // the routine due after it still resumes in that pass, the new ones wait their turn, and the
  // starter's own nested routine is still its own (stopping it stops that too).
  constexpr int kSpawned = 300;
  runner.startRoutine("spawner", runner.Spawner(kSpawned));
  runner.startRoutine("late", runner.Jitter("late", kFrame));
  log.clear();
  runFrames(loop, 1);
  // In frame 1 the spawner's own note comes first, then the 300 first notes made inside its loop,
  // then its child's. The late routine, started after the spawner, has its turn last.
  Log expected{"spawner@1"};
  for (int i = 0; i < kSpawned; ++i) expected.push_back("s" + std::to_string(i) + "@1");
  expected.push_back("child start@1");
  expected.push_back("late@1");
  EXPECT_EQ(log, expected);

  log.clear();
  // The spawned routines were started, not awaited, so this stop leaves them running. They began
  // in frame 1 with a wait of two frames and are next due in frame 3, after the older late one.
  runner.stopRoutine("spawner");
  runFrames(loop, 3);  // its child would have ended in the third
  expected = {"late@2", "late@3"};
  for (int i = 0; i < kSpawned; ++i) expected.push_back("s" + std::to_string(i) + "@3");
  expected.push_back("late@4");
  EXPECT_EQ(log, expected) << "the child ended with its starter; the spawned go on in order";
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
  log::setEcho(false);
  // Empties the recent lines so that the count below covers this start alone. Before ::, a name is
  // looked up among namespaces and types, so the fixture's member log does not get in the way.
  log::takeRecent();
  object.setActive(false);
  // Calling TwoParts() just creates the coroutine; its body waits for the scheduler, which is why
  // a refused start leaves nothing in the log.
  const RoutineHandle h = runner.startRoutine("late", runner.TwoParts());
  // Switched back on before the checks, so an ASSERT that leaves the test early cannot leave the
  // echo off.
  log::setEcho(true);
  EXPECT_FALSE(h);
  EXPECT_TRUE(log.empty()) << "not even the first part runs";
  const std::vector<log::Line> lines = log::takeRecent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].isError());
  EXPECT_NE(lines[0].text.find("late"), std::string::npos);
}

}  // namespace

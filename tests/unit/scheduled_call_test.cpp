/*
 * Checks when named delayed calls on a component run, in what order, and how cancelling stops
 * them. A small component schedules calls that append name@frame to a log, so one comparison shows
 * which calls ran and on which frame. Frames are stepped by hand, after the calls are scheduled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loop_support.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

struct Caller : Component {
  explicit Caller(Log& log) : out(&log) {}
  void note(const std::string& what) const {
    out->push_back(what + "@" + std::to_string(platform::time().frameCount));
  }
  void later(const std::string& name, float delay) {
    // Captures name by value, since the call runs after this function has returned.
    scheduleCall(name, delay, [this, name] { note(name); });
  }
  void ring() { note("ring"); }
  Log* out;
};

struct ScheduledCallTest : ::testing::Test {
  // Declared before the loop, so it outlives the components holding its address; object and caller
  // in turn need the loop built first.
  Log log;
  FrameLoop loop;
  Object& object = loop.scene().createObject("caller");
  Caller& caller = object.addComponent<Caller>(log);
};

TEST(ScheduledCall, RunsOnceAfterItsDelayInScaledTime) {
  struct Case {
    float timeScale;
    float delay;
    int frame;  // frames of 1/60 s
  };
  // The frame is delay * 60 / timeScale: at scale 0.2 a frame adds 1/300 s, so 0.1 s takes 30.
  const Case cases[] = {
      {1.0f, 0.0f, 1},
      {1.0f, 0.1f, 6},
      {0.2f, 0.1f, 30},
      {3.0f, 1.0f, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " delay " << c.delay);
    Log log;
    FrameLoop loop;
    Caller& caller = loop.scene().createObject("c").addComponent<Caller>(log);
    loop.time().timeScale = c.timeScale;
    caller.later("go", c.delay);
    EXPECT_TRUE(caller.isCallScheduled("go"));
    runFrames(loop, c.frame - 1);
    EXPECT_TRUE(log.empty());
    // The first of these is the due frame; the other nine would expose a second run.
    runFrames(loop, 10);
    EXPECT_EQ(log, (Log{"go@" + std::to_string(c.frame)}));
    EXPECT_FALSE(caller.isCallScheduled("go"));
  }
}

TEST_F(ScheduledCallTest, ScaleZeroHoldsCallsUntilTimeMovesAgain) {
  loop.time().timeScale = 0.0f;
  caller.later("go", 0.05f);
  runFrames(loop, 600);
  EXPECT_TRUE(log.empty());
  loop.time().timeScale = 1.0f;
  runFrames(loop, 3);
  // Frames are counted even while scaled time stands still: 600 held, then 3 to cover 0.05 s.
  EXPECT_EQ(log, (Log{"go@603"}));
}

TEST_F(ScheduledCallTest, EarliestDueFirstThenInScheduleOrder) {
  caller.later("c", 0.05f);
  caller.later("a", 0.01f);
  caller.later("b1", 0.03f);
  caller.later("b2", 0.03f);
  // One long frame makes all four due together, so the log shows the ordering alone.
  loop.runFrame(0.1f);
  EXPECT_EQ(log, (Log{"a@1", "b1@1", "b2@1", "c@1"}));
}

TEST_F(ScheduledCallTest, ZeroDelayWaitsForTheNextPass) {
  // Scheduled from inside a call, even with no delay, it waits for the next frame.
  caller.scheduleCall("outer", 0.0f, [this] {
    caller.note("outer");
    caller.later("inner", 0.0f);
  });
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"outer@1"}));
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"outer@1", "inner@2"}));
}

TEST_F(ScheduledCallTest, CancelByName) {
  caller.later("keep", 0.05f);
  caller.later("drop", 0.05f);
  caller.later("drop", 0.2f);
  caller.cancelCall("drop");
  EXPECT_FALSE(caller.isCallScheduled("drop"));
  EXPECT_TRUE(caller.isCallScheduled("keep"));
  // 30 frames are 0.5 s, past both "drop" delays, so a surviving duplicate would be logged.
  runFrames(loop, 30);
  EXPECT_EQ(log, (Log{"keep@3"}));
}

TEST_F(ScheduledCallTest, CancelledByAnEarlierCallOfTheSamePass) {
  caller.scheduleCall("first", 0.01f, [this] {
    caller.note("first");
    caller.cancelCall("second");
  });
  caller.later("second", 0.02f);
  // Both calls are due in this frame, yet the cancel still stops the second.
  loop.runFrame(0.1f);
  EXPECT_EQ(log, (Log{"first@1"}));
}

TEST_F(ScheduledCallTest, MemberFunctionForm) {
  caller.scheduleCall("ring", 0.0f, &Caller::ring);
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"ring@1"}));
}

TEST_F(ScheduledCallTest, NamesBelongToTheirOwner) {
  Caller& other = loop.scene().createObject("other").addComponent<Caller>(log);
  caller.later("go", 0.0f);
  other.later("go", 0.0f);
  other.cancelCall("go");
  EXPECT_TRUE(caller.isCallScheduled("go"));
  EXPECT_FALSE(other.isCallScheduled("go"));
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"go@1"}));
}

}  // namespace

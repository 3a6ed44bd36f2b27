// The desktop loop's pace from the game's frame rate and vertical sync settings.
#include <gtest/gtest.h>

#include "platform/window/frame_pacer.h"

namespace {

using platform::FramePacer;

TEST(WindowFramePacerTest, ThePaceFollowsVerticalSyncThenTheTargetFrameRate) {
  struct Case {
    int targetFrameRate, vSyncCount;
    float refreshRate;
    int swapInterval;
    double seconds;
  };
  const Case cases[] = {
      {-1, 1, 60, 1, 1.0 / 60},    // the default: every refresh
      {30, 1, 60, 1, 1.0 / 60},    // vertical sync wins over the frame rate
      {-1, 2, 120, 2, 2.0 / 120},  // every other refresh
      {-1, 9, 60, 4, 4.0 / 60},    // at most every fourth
      {30, 0, 60, 0, 1.0 / 30},    // no sync: the target frame rate
      {-1, 0, 75, 0, 1.0 / 75},    // neither: the display's rate
      {-1, 1, 0, 1, 1.0 / 60},     // a display that does not say its rate
  };
  for (const Case& k : cases) {
    const platform::FramePace pace =
        platform::framePace(k.targetFrameRate, k.vSyncCount, k.refreshRate);
    EXPECT_EQ(pace.swapInterval, k.swapInterval) << k.targetFrameRate << "/" << k.vSyncCount;
    EXPECT_NEAR(pace.seconds, k.seconds, 1e-9) << k.targetFrameRate << "/" << k.vSyncCount;
  }
}

TEST(WindowFramePacerTest, FramesKeepASteadyScheduleAndALateOneStartsANewOne) {
  const double interval = 0.02;
  FramePacer pacer;
  EXPECT_EQ(pacer.waitAfterFrame(1.000, interval), 0.0) << "the first frame starts the schedule";
  // A frame of 5 ms waits out the rest of its 20.
  EXPECT_NEAR(pacer.waitAfterFrame(1.005, interval), 0.015, 1e-9);
  // The next one starts at 1.020; a little late at 1.045, so no wait, and the one after is short.
  EXPECT_EQ(pacer.waitAfterFrame(1.045, interval), 0.0);
  EXPECT_NEAR(pacer.waitAfterFrame(1.050, interval), 0.010, 1e-9);
  // Far behind (a stall): the schedule starts again from now instead of rushing.
  EXPECT_EQ(pacer.waitAfterFrame(2.000, interval), 0.0);
  EXPECT_NEAR(pacer.waitAfterFrame(2.001, interval), 0.019, 1e-9);
  // No pace at all: never a wait.
  EXPECT_EQ(pacer.waitAfterFrame(2.002, 0.0), 0.0);
  EXPECT_EQ(pacer.waitAfterFrame(2.003, 0.0), 0.0);
}

}  // namespace

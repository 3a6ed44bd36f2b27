// What the frame statistics say of a run's frames: the median and worst over the run, the last
// second's mean and worst, and the summary line the log gets at exit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/frame_times.h"

namespace {

using platform::FrameTimes;

TEST(WindowFrameTimesTest, TheRunsMedianAndWorstAndTheLastFramesAreKeptApart) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // seconds
    double median, worst, recentMean, recentWorst;
  };
  const Case cases[] = {
      {"no frames", {}, 0.0, 0.0, 0.0, 0.0},
      {"one frame", {0.0167}, 0.0167, 0.0167, 0.0167, 0.0167},
      // An odd count's middle frame; the one slow frame is the worst, not the median.
      {"steady with a stall", {0.016, 0.017, 0.120, 0.016, 0.017}, 0.0170, 0.120, 0.0372, 0.120},
      // Longer than the longest counted step: the median says so, the worst keeps the truth.
      {"stalled", {2.0, 3.0, 4.0}, 0.2499, 4.0, 3.0, 4.0},
      {"a clock that went back", {-0.5}, 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTimes times;
    for (const double f : c.frames) times.add(f);
    EXPECT_EQ(times.count(), static_cast<int>(c.frames.size()));
    EXPECT_NEAR(times.medianSeconds(), c.median, 1e-9);
    EXPECT_NEAR(times.worstSeconds(), c.worst, 1e-9);
    EXPECT_NEAR(times.recentMeanSeconds(), c.recentMean, 1e-9);
    EXPECT_NEAR(times.recentWorstSeconds(), c.recentWorst, 1e-9);
  }
}

TEST(WindowFrameTimesTest, TheLastFramesForgetWhatCameBeforeThem) {
  FrameTimes times;
  times.add(0.2);  // a slow start, a second and more ago
  for (int i = 0; i < FrameTimes::kRecent; ++i) times.add(0.010);
  EXPECT_NEAR(times.recentWorstSeconds(), 0.010, 1e-12);
  EXPECT_NEAR(times.recentMeanSeconds(), 0.010, 1e-12);
  EXPECT_NEAR(times.worstSeconds(), 0.2, 1e-12) << "the run still has it";
}

TEST(WindowFrameTimesTest, TheSummaryLineGivesFramesMedianAndWorstInMilliseconds) {
  FrameTimes times;
  for (const double f : {0.0166, 0.0167, 0.0412}) times.add(f);
  EXPECT_EQ(times.summary(), "3 frames, median 16.7 ms, worst 41.2 ms");
}

}  // namespace

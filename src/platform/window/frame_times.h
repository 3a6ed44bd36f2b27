#pragma once
// How long the frames of a windowed run really took, from one shown frame to the next: the last
// second's worth for the on-screen statistics, and the whole run, counted in steps of 0.1 ms, for
// the summary at exit. Nothing is allocated as frames are added.
#include <array>
#include <string>

namespace platform {

class FrameTimes {
 public:
  void add(double seconds);

  int count() const { return count_; }
  // Over the whole run; the median to the step below.
  double medianSeconds() const;
  double worstSeconds() const { return worst_; }
  // Over the last frames, up to kRecent of them.
  double recentMeanSeconds() const;
  double recentWorstSeconds() const;

  // "N frames, median M ms, worst W ms": the line the log gets at exit.
  std::string summary() const;

  static constexpr int kRecent = 60;

 private:
  static constexpr double kStep = 0.0001;  // seconds
  // Up to a quarter of a second, the longest frame the game counts; longer ones share the last.
  static constexpr int kSteps = 2500;
  std::array<int, kSteps> steps_{};
  int count_ = 0;
  double worst_ = 0.0;
  std::array<double, kRecent> recent_{};
  int recentNext_ = 0;
  int recentCount_ = 0;
};

}  // namespace platform

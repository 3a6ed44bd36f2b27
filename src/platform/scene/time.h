#pragma once
// Frame time. Every wait and every `deltaTime` is in scaled seconds.

namespace platform {

struct Time {
  float deltaTime = 0.0f;          // this frame, scaled
  double time = 0.0;               // since the start, scaled
  float unscaledDeltaTime = 0.0f;  // this frame, real
  double unscaledTime = 0.0;       // since the start, real
  float timeScale = 1.0f;          // multiplies frame time and every wait
  int frameCount = 0;              // frames begun so far
  int targetFrameRate = -1;        // -1: the platform's default pace
  int vSyncCount = 1;              // 0: no vertical sync
};

Time& time();

// Scaled time is a sum of float frame times, so a moment within this margin of now has come.
inline constexpr double kDueMargin = 1e-5;
inline bool hasCome(const Time& time, double moment) { return time.time + kDueMargin >= moment; }

}  // namespace platform

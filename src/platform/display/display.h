#pragma once
// The screen as the game sees it: its size in pixels, the part of it that notches and rounded
// corners leave free, and how often it refreshes. The window fills it in from the display; without
// a window it is the --screen size, all of it safe, at 60 Hz.
#include "platform/core/math.h"

namespace platform {

// Pixels, origin at the lower left (as pointer positions are).
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const ScreenRect&) const = default;
};

struct DisplayInfo {
  int width = 1080;
  int height = 1920;
  ScreenRect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
  float refreshRate = 60.0f;
};

glm::ivec2 screenSize();
ScreenRect safeArea();
float refreshRate();

// Also hands the size to input(), whose pointer positions use it.
void setDisplay(const DisplayInfo& info);
// A screen of this size with no notch, at 60 Hz.
DisplayInfo plainDisplay(int width, int height);

}  // namespace platform

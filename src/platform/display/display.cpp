#include "platform/display/display.h"

#include "platform/input/input.h"

namespace platform {
namespace {
DisplayInfo& current() {
  static DisplayInfo info;
  return info;
}
}  // namespace

// Input keeps the size, so a pointer position and the screen never disagree.
glm::ivec2 screenSize() { return {input().screenWidth(), input().screenHeight()}; }
ScreenRect safeArea() { return current().safeArea; }
float refreshRate() { return current().refreshRate; }

void setDisplay(const DisplayInfo& info) {
  current() = info;
  input().setScreenSize(info.width, info.height);
}

DisplayInfo plainDisplay(int width, int height) {
  DisplayInfo info;
  info.width = width;
  info.height = height;
  info.safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  info.refreshRate = 60.0f;
  return info;
}

}  // namespace platform

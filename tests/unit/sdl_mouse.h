#pragma once
// A mouse event pushed into SDL's queue as the desktop delivers one: window pixels, origin at
// the upper left, the left button.
#include <SDL.h>
#include <gtest/gtest.h>

namespace fizzrun_test {

inline void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace fizzrun_test

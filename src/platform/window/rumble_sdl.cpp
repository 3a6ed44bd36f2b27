/*
 * Sends each rumble to one SDL game controller, whose handle stays open between calls and is
 * replaced when the device goes away. The factory starts SDL's controller subsystem before it
 * builds the object, and the destructor stops it again.
 */
#include "platform/window/rumble_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {

class ControllerRumble : public RumbleBackend {
 public:
  ~ControllerRumble() override {
    // The handle is closed while the subsystem that owns it still runs.
    if (controller_) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  bool rumble(const Rumble& r) override {
    // A handle to an unplugged controller is dropped first, so the same call can already rumble
    // another one.
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    if (!controller_) open();
    if (!controller_) return false;
    auto motor = [](float strength) {
      // Clamped first, since converting a float outside the Uint16 range is undefined; 0.5 gives
      // 32768 and 1.0 gives 65535.
      return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff + 0.5f);
    };
    return SDL_GameControllerRumble(controller_, motor(r.lowFrequency), motor(r.highFrequency),
                                    static_cast<Uint32>(std::max(r.milliseconds, 0))) == 0;
  }

 private:
  void open() {
    // The window's event pump keeps SDL's device list current; without one, look now.
    SDL_GameControllerUpdate();
    // A controller that fails to open leaves the pointer null, so the search moves on to the next.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    if (controller_) {
      const char* name = SDL_GameControllerName(controller_);
      log::debug(std::string("haptics: rumbling ") + (name ? name : "a game controller"));
    }
  }

  SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<RumbleBackend> makeControllerRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::debug(std::string("haptics: no game controller support (") + SDL_GetError() + ")");
    return nullptr;
  }
  return std::make_unique<ControllerRumble>();
}

}  // namespace platform

#include "platform/window/web_rumble.h"

#include <emscripten.h>

#include <algorithm>

namespace platform {
namespace {

// clang-format off
// The browser refuses (false) without a vibration motor, and before the page was first touched;
// asked then, it also logs an error, so an untouched page is not asked at all.
EM_JS(int, vibrate, (int milliseconds), {
  if (typeof navigator.vibrate !== 'function') return 0;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
  return navigator.vibrate(milliseconds) ? 1 : 0;
});
// clang-format on

class VibrationRumble : public RumbleBackend {
 public:
  bool rumble(const Rumble& r) override { return vibrate(std::max(r.milliseconds, 0)) != 0; }
};

}  // namespace

std::unique_ptr<RumbleBackend> makeVibrationRumble() { return std::make_unique<VibrationRumble>(); }

}  // namespace platform

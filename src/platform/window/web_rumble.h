#pragma once
// Haptics in the browser: the phone's vibration motor. It has one strength, so a rumble is felt
// for its length only; browsers without one (desktops) feel nothing.
#include <memory>

#include "platform/services/haptics.h"

namespace platform {

std::unique_ptr<RumbleBackend> makeVibrationRumble();

}  // namespace platform

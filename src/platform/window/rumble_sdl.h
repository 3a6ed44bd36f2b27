#pragma once
// Haptics on the desktop: the first attached game controller rumbles. Controllers may come and go
// while the game runs; each rumble looks for one if none is open.
#include <memory>

#include "platform/services/haptics.h"

namespace platform {

// Starts SDL's game controller support; null (with a log line) if it cannot start.
std::unique_ptr<RumbleBackend> makeControllerRumble();

}  // namespace platform

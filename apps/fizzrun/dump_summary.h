#pragma once
// A `dump` as a person reads it: one short line with the time, the state, the level as the screen
// shows it and the ball count.
#include <string>

#include "platform/content/json_number.h"

namespace fizzrun {

std::string dumpSummary(const platform::Json& dump);

}  // namespace fizzrun

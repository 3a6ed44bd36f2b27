#pragma once
// A `dump` as a person reads it: one short line with the time, the state, the level as the screen
// shows it and the ball count, under a header that names the columns; and at the end of a run one
// line that says how it ended.
#include <string>

#include "platform/content/json_number.h"

namespace fizzrun {

std::string dumpSummaryHeader();
std::string dumpSummary(const platform::Json& dump);
// From a dump at the end of a run: won (the balls kept and the fizz's multiplier), lost, or not
// over yet.
std::string runEnding(const platform::Json& dump);

}  // namespace fizzrun

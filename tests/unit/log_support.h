#pragma once
// What the log said since the tests last looked.
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace fizzrun_test {

// The log's recent lines, as they are shown, taken out of its memory.
inline std::vector<std::string> logLines() {
  std::vector<std::string> out;
  for (const auto& line : platform::log::takeRecent()) out.push_back(line.shown());
  return out;
}

}  // namespace fizzrun_test

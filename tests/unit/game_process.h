#pragma once
// The game built beside the tests, run as a child process: the tests that play it whole (the
// console, screenshots, bad input, the scenarios read back) start it through here.
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace fizzrun_test {

// The checkout: its content, scenarios and fixtures.
inline std::filesystem::path repositoryRoot() {
  return std::filesystem::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path();
}

inline ChildRun runGame(const std::vector<std::string>& args, const ChildOptions& options = {}) {
  return runChild(FIZZRUN_GAME_BINARY, args, options);
}

}  // namespace fizzrun_test

#pragma once
// The headless run that both the sound and the haptics tests read their dumps from.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "audio_support.h"
#include "game_process.h"
#include "platform/content/json_number.h"
#include "temp_folder.h"

namespace fizzrun_test {

// The game's own headless run of tests/scenarios/audio_and_haptics_requests.fzs on the sound
// fixture content: its dump lines, parsed; empty (with a failure) when the run fails.
inline std::vector<platform::Json> dumpsOfSoundScenario(const std::string& saveName) {
  const fs::path root = repositoryRoot();
  const TempFolder save("audio", saveName);
  const ChildRun run = runGame(
      {"--headless", "--script", (root / "tests/scenarios/audio_and_haptics_requests.fzs").string(),
       "--content", (root / "tests/fixtures/content/sounds").string(), "--save-dir", save.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<platform::Json> dumps;
  if (run.status != 0) return dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(platform::Json::parse(line));
  return dumps;
}

}  // namespace fizzrun_test

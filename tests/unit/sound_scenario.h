#pragma once
// The headless run that both the sound and the haptics tests read their dumps from.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "audio_support.h"
#include "platform/content/json_number.h"
#include "temp_folder.h"

namespace fizzrun_test {

// The game's own headless run of tests/scenarios/audio_and_haptics_requests.fzs on the sound
// fixture content: its dump lines, parsed; empty (with a failure) when the run fails.
inline std::vector<platform::Json> dumpsOfSoundScenario(const std::string& saveName) {
  const fs::path root = fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path();
  const TempFolder save("audio", saveName);
  const CommandRun run =
      runCommand(quoted(FIZZRUN_GAME_BINARY) + " --headless --script " +
                 quoted(root / "tests/scenarios/audio_and_haptics_requests.fzs") + " --content " +
                 quoted(root / "tests/fixtures/content/sounds") + " --save-dir " +
                 quoted(save.path()) + " 2>" + quoted(save.file("stderr")));
  EXPECT_EQ(run.status, 0) << readText(save.file("stderr"));
  std::vector<platform::Json> dumps;
  if (run.status != 0) return dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(platform::Json::parse(line));
  return dumps;
}

}  // namespace fizzrun_test

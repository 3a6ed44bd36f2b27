#pragma once
// The command line of the game and its headless driver.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/display.h"

namespace fizzrun {

struct Options {
  bool headless = false;
  std::uint64_t seed = 1;
  float frameTime = 1.0f / 60.0f;
  std::string saveDir;  // empty: the user's data directory
  std::string contentDir;  // empty: found (content_folder.h)
  std::string script;      // a file, "-" for standard input, empty for none
  int frames = -1;         // -1: 0 with a script, 600 without
  std::string logFile;     // empty: fizzrun.log in the save directory
  bool verbose = false;    // debug lines on stderr too, not only in the log
  bool summary = false;    // `dump` as one readable line instead of JSON
  bool testMode = false;   // the developer's test panel shows
  int screenWidth = 1080;  // headless
  int screenHeight = 1920;
  int windowWidth = 540;  // windowed
  int windowHeight = 960;
  std::optional<platform::ScreenRect> safeArea;  // an emulated notch, in window pixels
  std::string screenshot;                        // a PNG to write, then stop
  int atFrame = 1;                               // the frame the screenshot shows
  std::string record;                            // a replay to write of this run
  std::string replay;                            // a replay to play instead of the player
  bool help = false;
};

// Reads argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace fizzrun

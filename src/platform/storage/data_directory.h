#pragma once
// Where saves and logs live: $XDG_DATA_HOME/fizzrun, else ~/.local/share/fizzrun.
#include <string>

namespace platform {

std::string defaultDataDirectory();
// Creates the directory (and its parents); false when that is impossible.
bool ensureDirectory(const std::string& path);

// The save directory of this run, set once by the app at start; empty until then (tests), in which
// case services keep what they store in memory only.
void setSaveDirectory(std::string path);
const std::string& saveDirectory();

}  // namespace platform

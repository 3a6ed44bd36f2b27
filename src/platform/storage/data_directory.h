#pragma once
// Where saves and logs live: $XDG_DATA_HOME/fizzrun, else ~/.local/share/fizzrun.
#include <string>

namespace platform {

std::string defaultDataDirectory();
// Creates the directory (and its parents); false when that is impossible.
bool ensureDirectory(const std::string& path);

}  // namespace platform

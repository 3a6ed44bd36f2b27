/*
 * Chooses the default data directory from the environment, creates directories and holds the save
 * path of the run.
 */
#include "platform/storage/data_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string defaultDataDirectory() {
  // Empty counts as unset: an empty XDG_DATA_HOME would otherwise give the relative path
  // "fizzrun".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (std::filesystem::path(xdg) / "fizzrun").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (std::filesystem::path(home) / ".local" / "share" / "fizzrun").string();
  return "fizzrun-data";
}

bool ensureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Asks for the final state because create_directories returns false for a directory that already
  // exists.
  return std::filesystem::is_directory(path, ec);
}

namespace {
std::string& saveDirectoryOfRun() {
  static std::string path;
  return path;
}
}  // namespace

void setSaveDirectory(std::string path) { saveDirectoryOfRun() = std::move(path); }
const std::string& saveDirectory() { return saveDirectoryOfRun(); }

}  // namespace platform

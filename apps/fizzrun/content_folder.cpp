#include "content_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fizzrun {

namespace {

namespace fs = std::filesystem;

// The build tree puts the executable two folders below the checkout.
constexpr int kFoldersAboveTheExecutable = 2;

// The running executable's folder; empty where the system does not say (the browser).
fs::path executableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

std::optional<std::string> findContentFolder(std::vector<std::string>& tried) {
  std::error_code ec;
  std::vector<fs::path> candidates{fs::absolute("content", ec)};
  fs::path folder = executableFolder();
  for (int up = 0; !folder.empty() && up <= kFoldersAboveTheExecutable; ++up) {
    candidates.push_back(folder / "content");
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  tried.clear();
  for (const fs::path& candidate : candidates) {
    const std::string shown = candidate.lexically_normal().string();
    if (std::find(tried.begin(), tried.end(), shown) != tried.end()) continue;
    if (fs::is_regular_file(candidate / "project.json", ec)) return shown;
    tried.push_back(shown);
  }
  return std::nullopt;
}

}  // namespace fizzrun

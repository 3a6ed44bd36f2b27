/*
 * Lists the regular files sitting directly in one folder of the content directory, without
 * entering its subfolders.
 */
#include "platform/content/asset_folder.h"

#include <algorithm>

namespace platform {
namespace fs = std::filesystem;

std::vector<AssetFile> assetFiles(const std::string& contentDirectory, std::string_view folder) {
  std::vector<AssetFile> files;
  const fs::path root(contentDirectory);
  if (!fs::is_directory(root / folder)) return files;
  for (const auto& entry : fs::directory_iterator(root / folder))
    if (entry.is_regular_file())
      files.push_back(
          {entry.path(), (root / fs::relative(entry.path(), root)).lexically_normal().string()});
  // Directory iteration has no specified order, so the sort is what makes the result repeatable.
  std::sort(files.begin(), files.end(),
            [](const AssetFile& a, const AssetFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace platform

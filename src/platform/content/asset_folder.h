#pragma once
// The files of one asset folder of the content (templates/, materials/, clips/ ...), in name
// order, each with the path error lines show.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AssetFile {
  std::filesystem::path path;
  std::string shown;  // content folder and file, as error lines name it
};

// Regular files of `contentDirectory/folder`; none when the folder is missing.
std::vector<AssetFile> assetFiles(const std::string& contentDirectory, std::string_view folder);

}  // namespace platform

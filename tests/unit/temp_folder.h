#pragma once
// A folder of one test under the system's temporary folder, removed afterwards.
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fizzrun_test {

class TempFolder {
 public:
  // `kind` and `name` tell whose folder a leftover one was; the random ending keeps every folder
  // apart, in this process and in tests running beside it.
  explicit TempFolder(const std::string& kind, const std::string& name = "") {
    const std::string tag = "fizzrun-" + kind + (name.empty() ? "" : "-" + name) + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / tag).lexically_normal();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    root_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return root_.string(); }
  // A path inside the folder, whether or not it exists yet.
  std::string file(const std::string& relative) const {
    return (root_ / relative).lexically_normal().string();
  }
  // Writes `text` to the file, making the folders on its way.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace fizzrun_test

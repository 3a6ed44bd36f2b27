#pragma once
// Content folders written by tests, and what loading one says.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"

namespace fizzrun_test {

class TempFolder {
 public:
  // `kind` and `name` make the folder's name unique to this process and test.
  TempFolder(const std::string& kind, const std::string& name)
      : root_(std::filesystem::temp_directory_path() /
              ("fizzrun-" + kind + "-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() { std::filesystem::remove_all(root_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  std::string path() const { return root_.string(); }
  std::string file(const std::string& relative) const {
    return (root_ / relative).lexically_normal().string();
  }

 private:
  std::filesystem::path root_;
};

// The error line of loading `dir`, or "" when it loads.
inline std::string loadError(const std::string& dir) {
  try {
    const platform::ContentLoader content(dir);
  } catch (const platform::ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace fizzrun_test

#pragma once
// A folder of files written by a test, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace fizzrun_test

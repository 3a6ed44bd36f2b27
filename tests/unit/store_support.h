#pragma once
// Helpers for the tests that use a real store on disk: the raw bytes of its files and the error
// lines logged since the last look.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_folder.h"

namespace fizzrun_test {

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::vector<std::string> takeErrorLines() {
  std::vector<std::string> out;
  for (const auto& line : platform::log::takeRecent())
    if (line.isError()) out.push_back(line.text);
  return out;
}

}  // namespace fizzrun_test

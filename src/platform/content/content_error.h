#pragma once
// Broken content: one line naming the file, the object path and the field.
#include <stdexcept>
#include <string>

namespace platform {

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& objectPath, const std::string& field,
               const std::string& problem)
      : std::runtime_error(describe(file, objectPath, field, problem)) {}

 private:
  static std::string describe(const std::string& file, const std::string& objectPath,
                              const std::string& field, const std::string& problem) {
    std::string line = file;
    if (!objectPath.empty()) line += ": object \"" + objectPath + "\"";
    if (!field.empty()) line += ", " + field;
    return line + ": " + problem;
  }
};

}  // namespace platform

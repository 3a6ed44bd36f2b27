#pragma once
// Content folders written by tests, and what loading one says.
#include <filesystem>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "temp_folder.h"

namespace fizzrun_test {

// The game's own content, in the checkout.
inline const std::filesystem::path kGameContent =
    std::filesystem::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path() / "content";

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

#pragma once
// Expected texts made from other texts, for tests of commands that rewrite files.
#include <gtest/gtest.h>

#include <string>

namespace fizzrun_test {

// `text` with `from` replaced by `to`, which must be there exactly once.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace fizzrun_test

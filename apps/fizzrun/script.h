#pragma once
// The headless driver's script: one command per line, `#` starts a comment. Words are separated
// by spaces; a word with spaces goes in double quotes ("Main Camera").
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace fizzrun {

struct ScriptLine {
  int number = 0;                  // 1-based line in the file
  std::vector<std::string> words;  // words[0] is the command
};

// Reads every line and checks each command's shape; on the first bad line returns nothing and
// fills `error` ("script line N: ...").
std::optional<std::vector<ScriptLine>> readScript(std::istream& in, std::string& error);

}  // namespace fizzrun

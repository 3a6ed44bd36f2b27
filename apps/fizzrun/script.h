#pragma once
// The headless driver's script: one command per line, `#` starts a comment. Words are separated
// by spaces; a word with spaces goes in double quotes ("Main Camera").
#include <cstddef>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fizzrun {

class HeadlessDriver;
struct ScriptLine;

// How a line ended: go on, an expectation failed (exit 1), the line is bad (exit 2), or stop.
enum class ScriptOutcome { Next, Failed, Bad, Quit };

// One command of the language: how many words follow it, how it is written in error lines, and
// the driver's step that runs it.
struct ScriptCommand {
  std::string_view name;
  std::size_t minArgs;
  std::size_t maxArgs;
  std::string_view form;
  ScriptOutcome (HeadlessDriver::*run)(const ScriptLine&);
  // A further rule on the words, for a command whose optional part has its own keyword.
  bool (*wordsFit)(const std::vector<std::string>& words) = nullptr;
};

// The table of every command, kept with the driver's steps (headless_driver.cpp).
std::span<const ScriptCommand> scriptCommands();

struct ScriptLine {
  int number = 0;                  // 1-based line in the file
  std::vector<std::string> words;  // words[0] is the command
  const ScriptCommand* command = nullptr;
};

// A script is a page of commands; a file past this is no script (an endless stream, say).
inline constexpr std::size_t kScriptMaxBytes = 16u << 20;

// Reads every line and checks each command's shape; on the first bad line (including one that
// is not UTF-8) returns nothing and fills `error` ("script line N: ...").
std::optional<std::vector<ScriptLine>> readScript(std::istream& in, std::string& error);

}  // namespace fizzrun

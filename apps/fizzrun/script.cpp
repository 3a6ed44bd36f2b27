/*
 * Turns script text into checked lines before any of them runs. Each line is cut into words, its
 * first word is looked up in scriptCommands() and the rest are tested against that entry's limits.
 * One bad line discards the lines already read. Blank and comment-only lines are dropped but still
 * counted, so error numbers match the text.
 */
#include "script.h"

#include "platform/core/quoted_text.h"
#include "platform/core/utf8.h"

namespace fizzrun {
namespace {

const ScriptCommand* findCommand(std::string_view name) {
  for (const ScriptCommand& command : scriptCommands())
    if (command.name == name) return &command;
  return nullptr;
}

// Quotes have no escapes, and `""` gives an empty word. A quote opens only at the start of a word:
// `a"b c"` splits into `a"b` and `c"`.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unclosed quote";
        return false;
      }
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
             line[end] != '#')
        ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<ScriptLine>> readScript(std::istream& in, std::string& error) {
  std::vector<ScriptLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    ScriptLine line{number, {}, nullptr};
    // Words reach logs, dumps and typed text, all of which are UTF-8.
    if (!platform::isValidUtf8(text)) {
      error = "script line " + std::to_string(number) + ": not valid UTF-8 text";
      return std::nullopt;
    }
    std::string problem;
    if (!splitWords(text, line.words, problem)) {
      error = "script line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    // Must come before words[0] and size() - 1, which would wrap round on an empty list.
    if (line.words.empty()) continue;
    line.command = findCommand(line.words[0]);
    if (!line.command) {
      error = "script line " + std::to_string(number) + ": unknown command " +
              platform::quotedPrefix(line.words[0]);
      return std::nullopt;
    }
    const size_t args = line.words.size() - 1;
    // wordsFit runs only once the count is within limits, so it can index the required words.
    if (args < line.command->minArgs || args > line.command->maxArgs ||
        (line.command->wordsFit && !line.command->wordsFit(line.words))) {
      error =
          "script line " + std::to_string(number) + ": expected " + std::string(line.command->form);
      return std::nullopt;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace fizzrun

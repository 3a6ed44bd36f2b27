#include "script.h"

#include <map>

namespace fizzrun {
namespace {

struct Shape {
  size_t minArgs;
  size_t maxArgs;
  const char* form;
};

const std::map<std::string, Shape>& commands() {
  static const std::map<std::string, Shape> table = {
      {"frames", {1, 1, "frames N"}},
      {"until", {1, 3, "until STATE [max N]"}},
      {"seconds", {1, 1, "seconds S"}},
      {"press", {2, 2, "press X Y"}},
      {"move", {2, 2, "move X Y"}},
      {"release", {0, 0, "release"}},
      {"drag", {5, 5, "drag X0 Y0 X1 Y1 N"}},
      {"click", {1, 1, "click NAME"}},
      {"key", {1, 1, "key K"}},
      {"type", {1, 1, "type TEXT"}},
      {"call", {2, 3, "call PATH COMPONENT.OPERATION [ARG]"}},
      {"set", {2, 2, "set BLOCK.FIELD VALUE"}},
      {"expect", {2, 2, "expect BLOCK.FIELD VALUE"}},
      {"dump", {0, 0, "dump"}},
      {"screenshot", {1, 1, "screenshot FILE"}},
      {"inspect", {1, 1, "inspect PATH"}},
      {"reload", {0, 0, "reload"}},
      {"quit", {0, 0, "quit"}},
  };
  return table;
}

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
    ScriptLine line{number, {}};
    std::string problem;
    if (!splitWords(text, line.words, problem)) {
      error = "script line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    if (line.words.empty()) continue;
    const auto it = commands().find(line.words[0]);
    if (it == commands().end()) {
      error =
          "script line " + std::to_string(number) + ": unknown command \"" + line.words[0] + "\"";
      return std::nullopt;
    }
    const size_t args = line.words.size() - 1;
    const bool untilMax =
        line.words[0] != "until" || args == 1 || (args == 3 && line.words[2] == "max");
    if (args < it->second.minArgs || args > it->second.maxArgs || !untilMax) {
      error = "script line " + std::to_string(number) + ": expected " + it->second.form;
      return std::nullopt;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace fizzrun

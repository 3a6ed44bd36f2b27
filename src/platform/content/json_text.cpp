#include "platform/content/json_text.h"

namespace platform {
namespace {

// Where byte `at` of `text` is, as editors count: "line 3, column 7".
std::string positionOf(std::string_view text, std::size_t at) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser itself keeps its own stack, but whatever walks the value afterwards (copies,
// comparisons, printing, our readers) recurses once per level: the depth is checked first, by
// brackets outside strings.
bool withinDepth(std::string_view text, std::size_t maxDepth, std::string& problem) {
  std::size_t depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        problem =
            "nested deeper than " + std::to_string(maxDepth) + " levels at " + positionOf(text, i);
        return false;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

// "[json.exception.parse_error.101] parse error at ..." without the library's tag. The message
// quotes the bytes it stopped at, which may be anything: only printable ASCII is kept of them.
std::string withoutTag(const char* what) {
  std::string_view message = what;
  if (const auto end = message.find("] "); end != std::string_view::npos)
    message = message.substr(end + 2);
  std::string line(message);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  return line;
}

void describeInto(const Json& value, std::string& out, std::size_t limit) {
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const Json& item : value) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      describeInto(item, out, limit);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& item : value.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
      describeInto(item.value(), out, limit);
    }
    out += '}';
  } else {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::optional<Json> readJsonText(std::string_view text, const JsonLimits& limits,
                                 std::string& problem) {
  if (text.size() > limits.maxBytes) {
    problem = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return std::nullopt;
  }
  if (!withinDepth(text, limits.maxDepth, problem)) return std::nullopt;
  try {
    return Json::parse(text);
  } catch (const Json::out_of_range& e) {
    problem = "a number out of range (" + withoutTag(e.what()) + ")";
  } catch (const Json::exception& e) {
    problem = "not valid JSON: " + withoutTag(e.what());
  }
  return std::nullopt;
}

std::string describeJsonValue(const Json& value, std::size_t maxChars) {
  std::string out;
  // Each level adds a bracket before going deeper, so the walk stops within maxChars levels.
  describeInto(value, out, maxChars);
  if (out.size() > maxChars) out = out.substr(0, maxChars - 3) + "...";
  return out;
}

}  // namespace platform

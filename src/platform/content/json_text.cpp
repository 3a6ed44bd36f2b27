#include "platform/content/json_text.h"

#include <vector>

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

// Builds the value the library's own reader would, but makes each array and object at its closing
// bracket at its final size. The library's reader adds an object's members one by one, and an
// ordered object's members cannot be moved (their keys are const): each time it grew it copied
// every member it held, subtrees and all, which was a fifth of a content load.
class ValueBuilder {
 public:
  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return add(Json(value)); }
  bool string(Json::string_t& value) { return add(Json(value)); }
  bool binary(Json::binary_t& value) { return add(Json(std::move(value))); }
  bool start_object(std::size_t) {
    open_.push_back({values_.size(), keys_.size()});
    return true;
  }
  bool key(Json::string_t& key) {
    keys_.push_back(key);
    return true;
  }
  bool end_object() {
    const Open open = open_.back();
    open_.pop_back();
    Json object(Json::value_t::object);
    Json::object_t& members = object.get_ref<Json::object_t&>();
    members.reserve(values_.size() - open.values);
    // A key given twice keeps its first place and its last value, as the library's reader does.
    for (std::size_t i = open.values, k = open.keys; i < values_.size(); ++i, ++k) {
      const auto [member, added] = members.emplace(std::move(keys_[k]), std::move(values_[i]));
      if (!added) member->second = std::move(values_[i]);
    }
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(open.keys), keys_.end());
    return close(open, std::move(object));
  }
  bool start_array(std::size_t) { return start_object(0); }
  bool end_array() {
    const Open open = open_.back();
    open_.pop_back();
    Json array(Json::value_t::array);
    Json::array_t& items = array.get_ref<Json::array_t&>();
    items.reserve(values_.size() - open.values);
    for (std::size_t i = open.values; i < values_.size(); ++i) items.push_back(std::move(values_[i]));
    return close(open, std::move(array));
  }
  // The reader's own exception, of its own type, as its DOM reader throws it.
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }
  Json value() { return std::move(values_.back()); }

 private:
  struct Open {
    std::size_t values, keys;
  };
  bool add(Json value) {
    values_.push_back(std::move(value));
    return true;
  }
  bool close(const Open& open, Json made) {
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(open.values), values_.end());
    return add(std::move(made));
  }

  std::vector<Json> values_;  // the values of every open array and object, innermost last
  std::vector<Json::string_t> keys_;
  std::vector<Open> open_;
};

Json readValue(std::string_view text) {
  ValueBuilder builder;
  Json::sax_parse(text, &builder);
  return builder.value();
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
    return readValue(text);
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

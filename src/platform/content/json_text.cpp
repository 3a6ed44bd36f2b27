#include "platform/content/json_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/float_text.h"
#include "platform/core/utf8.h"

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

// Reads JSON as it is written, straight into values: a fifth of the library's reader's work, which
// went to its per-character input, token buffers and copies of every string. It takes a text only
// where the library reads the same value from it, and gives up on everything else (any fault,
// nesting past the limit, a number past an integer or a double, a byte order mark, a NUL after the
// value), which the library then reads or refuses in its own words.
class DirectReader {
 public:
  DirectReader(std::string_view text, std::size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

  std::optional<Json> read() {
    Json value;
    skipSpace();
    if (!readValue(value, 0)) return std::nullopt;
    skipSpace();
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  bool readValue(Json& out, std::size_t depth) {
    if (at_ >= text_.size()) return false;
    switch (text_[at_]) {
      case '{':
        return readObject(out, depth + 1);
      case '[':
        return readArray(out, depth + 1);
      case '"':
        out = Json(Json::value_t::string);
        return readString(out.get_ref<std::string&>());
      case 't':
        out = true;
        return readWord("true");
      case 'f':
        out = false;
        return readWord("false");
      case 'n':
        out = nullptr;
        return readWord("null");
      default:
        return readNumber(out);
    }
  }

  bool readObject(Json& out, std::size_t depth) {
    const std::size_t firstValue = values_.size(), firstKey = keys_.size();
    const bool read = readList('}', depth, [&] {
      if (at_ >= text_.size() || text_[at_] != '"') return false;
      keys_.emplace_back();
      if (!readString(keys_.back())) return false;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      return true;
    });
    if (!read) return false;
    out = Json(Json::value_t::object);
    // The ordered object is a vector of members: filled in place, a key moved rather than copied.
    Json::object_t& object = out.get_ref<Json::object_t&>();
    auto& members = static_cast<Json::object_t::Container&>(object);
    members.reserve(values_.size() - firstValue);
    for (std::size_t i = firstValue, k = firstKey; i < values_.size(); ++i, ++k) {
      // A key given twice keeps its first place and its last value, as the library's reader does.
      const auto given = std::find_if(members.begin(), members.end(),
                                      [&](const auto& member) { return member.first == keys_[k]; });
      if (given != members.end())
        given->second = std::move(values_[i]);
      else
        members.emplace_back(std::move(keys_[k]), std::move(values_[i]));
    }
    values_.resize(firstValue);
    keys_.resize(firstKey);
    return true;
  }

  bool readArray(Json& out, std::size_t depth) {
    const std::size_t firstValue = values_.size();
    if (!readList(']', depth, [] { return true; })) return false;
    out = Json(Json::value_t::array);
    Json::array_t& items = out.get_ref<Json::array_t&>();
    items.reserve(values_.size() - firstValue);
    for (std::size_t i = firstValue; i < values_.size(); ++i) items.push_back(std::move(values_[i]));
    values_.resize(firstValue);
    return true;
  }

  // From the opening bracket past the closing one, each value onto `values_` after what
  // `readBefore` reads ahead of it (an object's key).
  template <class ReadBefore>
  bool readList(char close, std::size_t depth, ReadBefore readBefore) {
    if (depth > maxDepth_) return false;
    ++at_;
    skipSpace();
    if (take(close)) return true;
    do {
      skipSpace();
      Json value;
      if (!readBefore() || !readValue(value, depth)) return false;
      values_.push_back(std::move(value));
      skipSpace();
    } while (take(','));
    return take(close);
  }

  // From the opening quote to past the closing one.
  bool readString(std::string& out) {
    std::size_t run = ++at_;  // the first byte not yet copied
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        out.append(text_.data() + run, at_ - run);
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c < 0x80 && c != '\\') {
        ++at_;
      } else if (c >= 0x80) {
        // Only a malformed sequence reads as U+FFFD of one byte; a written U+FFFD takes three.
        const Utf8Step step = decodeUtf8(text_, at_);
        if (step.codepoint == kReplacementCharacter && step.length == 1) return false;
        at_ += step.length;
      } else {
        out.append(text_.data() + run, at_ - run);
        if (!readEscape(out)) return false;
        run = at_;
      }
    }
    return false;
  }

  bool readEscape(std::string& out) {
    if (++at_ >= text_.size()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t codePoint = 0;
    if (!readHex(codePoint) || (codePoint >= 0xDC00 && codePoint <= 0xDFFF)) return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!take('\\') || !take('u') || !readHex(low) || low < 0xDC00 || low > 0xDFFF) return false;
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, codePoint);
    return true;
  }

  bool readHex(std::uint32_t& out) {
    if (text_.size() - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      out = out * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // As the library reads numbers: a whole number is unsigned, or signed when it has a minus; one
  // with a fraction or an exponent is a double, rounded as the library's strtod rounds it.
  bool readNumber(Json& out) {
    const std::size_t start = at_;
    const bool negative = take('-');
    if (take('0')) {
    } else if (!skipDigits()) {
      return false;
    }
    const std::size_t wholeEnd = at_;
    bool floating = false;
    if (take('.')) {
      if (!skipDigits()) return false;
      floating = true;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!skipDigits()) return false;
      floating = true;
    }
    if (floating) {
      double value = 0;
      if (!parseFloating(text_.substr(start, at_ - start), value)) return false;
      out = value;
      return true;
    }
    std::uint64_t magnitude = 0;
    for (std::size_t i = start + (negative ? 1 : 0); i < wholeEnd; ++i) {
      const auto digit = static_cast<std::uint64_t>(text_[i] - '0');
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    if (!negative) {
      out = magnitude;
    } else {
      constexpr std::uint64_t kLowest = std::uint64_t{1} << 63;
      if (magnitude > kLowest) return false;
      out = magnitude == kLowest ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
    }
    return true;
  }

  bool skipDigits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  bool readWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  std::string_view text_;
  std::size_t maxDepth_;
  std::size_t at_ = 0;
  std::vector<Json> values_;  // the members and items of every open object and array, innermost last
  std::vector<std::string> keys_;
};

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
  if (std::optional<Json> read = DirectReader(text, limits.maxDepth).read()) return read;
  // The rare text the direct reader leaves: the library's reader reads it or says what is wrong.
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

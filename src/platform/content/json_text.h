#pragma once
// The one way in for JSON from outside the program: content files, stored texts and script
// values. A text is read into a value only when it is small enough, nested no deeper than the
// limit and every number fits a double, so nothing that walks a value read here can run out of
// stack, and no parser exception gets out: a bad text is one line saying what and where.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/json_number.h"

namespace platform {

struct JsonLimits {
  std::size_t maxDepth;  // arrays and objects inside each other
  std::size_t maxBytes;
};

// The deepest content nests about a dozen levels; a hundred leaves room for any scene tree.
inline constexpr std::size_t kJsonMaxDepth = 100;
inline constexpr JsonLimits kContentJsonLimits{kJsonMaxDepth, 16u << 20};
// A stored block is a few hundred bytes.
inline constexpr JsonLimits kStoredJsonLimits{kJsonMaxDepth, 1u << 20};
// A script value fits on one line.
inline constexpr JsonLimits kScriptJsonLimits{kJsonMaxDepth, 64u << 10};

// The value `text` holds; nothing, with `problem` set ("nested deeper than 100 levels at line 1,
// column 101"), when it is not one JSON value within the limits.
std::optional<Json> readJsonText(std::string_view text, const JsonLimits& limits,
                                 std::string& problem);

// A value as error lines show it: its compact JSON text cut to at most `maxChars` characters
// ("[[[[..."), found without visiting more of the value than it shows.
std::string describeJsonValue(const Json& value, std::size_t maxChars = 40);

}  // namespace platform

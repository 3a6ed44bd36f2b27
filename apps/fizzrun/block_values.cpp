/*
 * Names reach typed data here. visitBlocks runs a generic callback over the blocks in Data,
 * withField narrows that to one BLOCK.FIELD, and the field's codec then writes JSON or reads a
 * script word. Data is passed as const, yet the blocks handed to the callbacks are writable, so
 * setBlockField changes the live game state while blockValueFromText works on a copy.
 * valueFromText and valuesMatch need no block: they guess a word's type from its spelling and
 * compare two JSON values loosely.
 */
#include "block_values.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "data/block_fields.h"
#include "platform/content/control_binding.h"
#include "platform/content/json_text.h"
#include "platform/core/quoted_text.h"
#include "platform/core/text_parse.h"
#include "platform/scene/scene.h"

namespace fizzrun {
namespace {

using platform::Json;

// The parts are views into `text`, so they must not outlive it. Empty pieces are kept: "a,,b"
// gives three parts, and an empty text gives one empty part.
std::vector<std::string_view> splitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text = text.substr(comma + 1);
  }
}

// Finds BLOCK.FIELD and hands the block and its field to `f`; false when there is no such field.
template <class F>
bool withField(const Data& data, std::string_view block, std::string_view field, F&& f) {
  // The visit is not cut short after a match, so the result is carried out in a flag. `f` is
  // compiled for every block type and therefore has to be a generic callable.
  bool found = false;
  visitBlocks(
      [&](std::string_view blockName, auto& b) {
        if (blockName != block) return;
        using Block = std::remove_cvref_t<decltype(b)>;
        if (const auto* described = platform::recordFields<Block>().field(field)) {
          found = true;
          f(*described, b);
        }
      },
      data);
  return found;
}

}  // namespace

bool SceneIds::has(std::string_view id) const { return scene_.find(id) != nullptr; }
bool SceneIds::hasComponent(std::string_view id, const platform::ComponentType& type) const {
  const platform::Object* o = scene_.find(id);
  return o && platform::findComponentOfType(*o, type);
}
platform::Object* SceneIds::object(std::string_view id) const { return scene_.find(id); }

bool isBlockName(const Data& data, std::string_view block) {
  bool found = false;
  visitBlocks([&](std::string_view blockName, auto&) { found = found || blockName == block; },
              data);
  return found;
}

Json blocksToJson(const Data& data) {
  Json blocks = Json::object();
  visitBlocks(
      [&](std::string_view blockName, auto& b) {
        using Block = std::remove_cvref_t<decltype(b)>;
        blocks[std::string(blockName)] = platform::recordFields<Block>().toJson(b);
      },
      data);
  return blocks;
}

std::optional<Json> blockFieldToJson(const Data& data, std::string_view block,
                                     std::string_view field) {
  Json out;
  // The empty optional, not a null value, marks a missing field, because a codec may itself write
  // null.
  if (!withField(data, block, field, [&](const auto& f, auto& b) { out = f.write(b); }))
    return std::nullopt;
  return out;
}

bool setBlockField(const Data& data, std::string_view block, std::string_view field,
                   std::string_view text, const platform::ReadContext& context,
                   std::string& error) {
  bool ok = false;
  std::string why;
  if (!withField(data, block, field,
                 [&](const auto& f, auto& b) { ok = readWord(f, text, b, context, why); })) {
    error = "no field " + std::string(block) + "." + std::string(field);
    return false;
  }
  // The codec's own reason in `why` is dropped for a message that names the field. On success
  // `error` keeps whatever it held.
  if (!ok)
    error = platform::quotedPrefix(text) + " does not fit " + std::string(block) + "." +
            std::string(field);
  return ok;
}

std::optional<Json> blockValueFromText(const Data& data, std::string_view block,
                                       std::string_view field, std::string_view text,
                                       const platform::ReadContext& context) {
  std::optional<Json> out;
  withField(data, block, field, [&](const auto& f, auto& b) {
    // Reading into a copy lets the codec convert the text without touching the live block.
    auto scratch = b;
    std::string error;
    if (readWord(f, text, scratch, context, error)) out = f.write(scratch);
  });
  return out;
}

Json valueFromText(std::string_view text) {
  if (text == "true") return Json(true);
  if (text == "false") return Json(false);
  if (text == "null") return Json(nullptr);
  // Integers are tried before doubles so that whole numbers stay exact: "3" becomes an integer and
  // "2.5" a double.
  if (std::int64_t i; platform::parseNumber(text, i)) return Json(i);
  if (double d; platform::parseNumber(text, d)) return Json(d);
  if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
    std::string problem;
    if (std::optional<Json> parsed =
            platform::readJsonText(text, platform::kScriptJsonLimits, problem))
      return std::move(*parsed);
  }
  // A broken list such as "[1,2" also lands here and becomes the word "[1" followed by the number
  // 2. The recursion ends at once, since the parts hold no commas.
  if (text.find(',') != std::string_view::npos) {
    Json list = Json::array();
    for (std::string_view part : splitCommas(text)) list.push_back(valueFromText(part));
    return list;
  }
  return Json(std::string(text));
}

bool valuesMatch(const Json& actual, const Json& expected) {
  if (actual.is_number() && expected.is_number()) {
    const double a = actual.get<double>(), e = expected.get<double>();
    // The tolerance is absolute up to 1 and relative above it: 0.0001 around 0.5, but 0.2 around
    // 2000. NaN matches nothing, not even NaN.
    return std::fabs(a - e) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(e)});
  }
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!valuesMatch(actual[i], expected[i])) return false;
    return true;
  }
  return actual == expected;
}

}  // namespace fizzrun

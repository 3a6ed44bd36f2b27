#include "block_values.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "data/block_fields.h"
#include "data/enum_names.h"
#include "platform/content/json_text.h"
#include "platform/core/text_parse.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {
namespace {

using platform::Json;

Json toJson(bool v) { return Json(v); }
Json toJson(std::int32_t v) { return Json(v); }
Json toJson(float v) { return platform::floatToJson(v); }
Json toJson(const platform::Vec3& v) {
  return Json::array(
      {platform::floatToJson(v.x), platform::floatToJson(v.y), platform::floatToJson(v.z)});
}
template <GameDataEnum E>
Json toJson(E v) {
  const std::string_view name = enumName(v);
  return name.empty() ? Json(static_cast<std::int32_t>(v)) : Json(std::string(name));
}
Json toJson(const std::vector<bool>& v) {
  Json out = Json::array();
  for (bool b : v) out.push_back(b);
  return out;
}
Json toJson(const std::vector<platform::ObjectRef>& v) {
  Json out = Json::array();
  for (const auto& ref : v) {
    platform::Object* o = ref.get();
    out.push_back(o ? Json(o->scene().pathOf(*o)) : Json(nullptr));
  }
  return out;
}

std::vector<std::string_view> splitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text = text.substr(comma + 1);
  }
}

bool fromText(std::string_view t, bool& out) {
  if (t == "true")
    out = true;
  else if (t == "false")
    out = false;
  else
    return false;
  return true;
}
bool fromText(std::string_view t, std::int32_t& out) { return platform::parseNumber(t, out); }
bool fromText(std::string_view t, float& out) { return platform::parseNumber(t, out); }
bool fromText(std::string_view t, platform::Vec3& out) { return platform::parseVector(t, out); }
template <GameDataEnum E>
bool fromText(std::string_view t, E& out) {
  if (auto named = parseEnum<E>(t)) {
    out = *named;
    return true;
  }
  std::int32_t v;
  if (!platform::parseNumber(t, v)) return false;
  out = static_cast<E>(v);
  return true;
}
bool fromText(std::string_view t, std::vector<bool>& out) {
  std::vector<bool> flags;
  for (std::string_view part : splitCommas(t)) {
    bool b;
    if (!fromText(part, b)) return false;
    flags.push_back(b);
  }
  out = std::move(flags);
  return true;
}
bool fromText(std::string_view, std::vector<platform::ObjectRef>&) { return false; }

// Finds BLOCK.FIELD and hands the field to `f`; false when there is no such field.
template <class F>
bool withField(const Data& data, std::string_view block, std::string_view field, F&& f) {
  bool found = false;
  visitBlocks(
      [&](std::string_view blockName, auto& b) {
        if (blockName != block) return;
        visitFields(
            [&](std::string_view fieldName, auto& value) {
              if (fieldName != field) return;
              found = true;
              f(value);
            },
            b);
      },
      data);
  return found;
}

}  // namespace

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
        Json fields = Json::object();
        visitFields(
            [&](std::string_view name, auto& value) { fields[std::string(name)] = toJson(value); },
            b);
        blocks[std::string(blockName)] = std::move(fields);
      },
      data);
  return blocks;
}

std::optional<Json> blockFieldToJson(const Data& data, std::string_view block,
                                     std::string_view field) {
  Json out;
  if (!withField(data, block, field, [&](auto& value) { out = toJson(value); }))
    return std::nullopt;
  return out;
}

bool setBlockField(const Data& data, std::string_view block, std::string_view field,
                   std::string_view text, std::string& error) {
  bool ok = false;
  if (!withField(data, block, field, [&](auto& value) { ok = fromText(text, value); })) {
    error = "no field " + std::string(block) + "." + std::string(field);
    return false;
  }
  if (!ok)
    error = "\"" + std::string(text) + "\" does not fit " + std::string(block) + "." +
            std::string(field);
  return ok;
}

std::optional<Json> blockValueFromText(const Data& data, std::string_view block,
                                       std::string_view field, std::string_view text) {
  std::optional<Json> out;
  withField(data, block, field, [&](auto& value) {
    std::remove_cvref_t<decltype(value)> scratch = value;
    if (fromText(text, scratch)) out = toJson(scratch);
  });
  return out;
}

Json valueFromText(std::string_view text) {
  if (text == "true") return Json(true);
  if (text == "false") return Json(false);
  if (text == "null") return Json(nullptr);
  if (std::int64_t i; platform::parseNumber(text, i)) return Json(i);
  if (double d; platform::parseNumber(text, d)) return Json(d);
  if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
    std::string problem;
    if (std::optional<Json> parsed =
            platform::readJsonText(text, platform::kScriptJsonLimits, problem))
      return std::move(*parsed);
  }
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

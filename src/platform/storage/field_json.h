#pragma once
// The JSON text of a record's public fields, as the store keeps it: members named as the fields,
// in declaration order, nothing else, no spaces. A record type describes its fields with an
// ADL-found `visitFields(visitor, record)` calling `visitor(name, field)` for each.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/json_number.h"
#include "platform/core/math.h"
#include "platform/scene/handle.h"

namespace platform {

namespace field_json {

inline Json write(bool v) { return Json(v); }
inline Json write(std::int32_t v) { return Json(v); }
inline Json write(float v) { return floatToJson(v); }
template <class E>
  requires std::is_enum_v<E>
Json write(E v) {
  return Json(static_cast<std::int32_t>(v));
}
inline Json write(const Vec3& v) {
  return Json::array({floatToJson(v.x), floatToJson(v.y), floatToJson(v.z)});
}
inline Json write(const std::vector<bool>& flags) {
  Json out = Json::array();
  for (bool f : flags) out.push_back(f);
  return out;
}
// Scene objects do not outlive the run: a reference is written as its object's name.
Json write(const std::vector<ObjectRef>& objects);

// Each read leaves the field alone and returns false when the member does not fit it.
bool read(const Json& j, bool& out);
bool read(const Json& j, std::int32_t& out);
bool read(const Json& j, float& out);
template <class E>
  requires std::is_enum_v<E>
bool read(const Json& j, E& out) {
  std::int32_t v = 0;
  if (!read(j, v)) return false;
  out = static_cast<E>(v);
  return true;
}
bool read(const Json& j, Vec3& out);
bool read(const Json& j, std::vector<bool>& out);
bool read(const Json& j, std::vector<ObjectRef>& out);  // never read back

}  // namespace field_json

template <class T>
std::string fieldsToJson(const T& record) {
  Json out = Json::object();
  visitFields([&](std::string_view name, const auto& field) {
    out[std::string(name)] = field_json::write(field);
  }, record);
  return out.dump();
}

// Applies the members of `text` to `record` in place: members present overwrite, absent ones and
// unknown ones change nothing, lists take the stored length. Returns false when the text is not
// a JSON object or some member has the wrong type (every member that fits is still applied);
// `problem` then says what.
template <class T>
bool fieldsFromJson(std::string_view text, T& record, std::string& problem) {
  if (text.empty()) return true;
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problem = "not a JSON object";
    return false;
  }
  visitFields([&](std::string_view name, auto& field) {
    const auto member = j.find(std::string(name));
    if (member == j.end()) return;
    if (!field_json::read(*member, field) && problem.empty())
      problem = "member \"" + std::string(name) + "\" has the wrong type";
  }, record);
  return problem.empty();
}

}  // namespace platform

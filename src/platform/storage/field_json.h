#pragma once
// The JSON text of a record's public fields, as the store keeps it: members named as the fields,
// in declaration order, nothing else, no spaces. A record type describes its fields with an
// ADL-found `visitFields(visitor, record)` calling `visitor(name, field)` for each.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/json_number.h"
#include "platform/content/json_text.h"
#include "platform/core/math.h"
#include "platform/scene/handle.h"

namespace platform {

namespace field_json {

// Each write appends the field's JSON text. Floats are written as the shortest text that reads
// back to the same 32-bit value (shortestText).
void write(std::string& out, bool v);
void write(std::string& out, std::int32_t v);
void write(std::string& out, float v);
template <class E>
requires std::is_enum_v<E>
void write(std::string& out, E v) { write(out, static_cast<std::int32_t>(v)); }
void write(std::string& out, const Vec3& v);
void write(std::string& out, const std::vector<bool>& flags);
// Scene objects do not outlive the run: a reference is written as its object's name.
void write(std::string& out, const std::vector<ObjectRef>& objects);
// A member's name and its colon.
void writeName(std::string& out, std::string_view name);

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
  std::string out = "{";
  visitFields(
      [&](std::string_view name, const auto& field) {
        if (out.size() > 1) out += ',';
        field_json::writeName(out, name);
        field_json::write(out, field);
      },
      record);
  return out + "}";
}

// Applies the members of a stored JSON object to `record` in place: members present overwrite,
// absent ones and unknown ones change nothing, lists take the stored length. Returns false when
// the value is not an object or some member has the wrong type (every member that fits is still
// applied); `problem` then says what.
template <class T>
bool fieldsFromJsonValue(const Json& j, T& record, std::string& problem) {
  if (!j.is_object()) {
    problem = "not a JSON object";
    return false;
  }
  visitFields(
      [&](std::string_view name, auto& field) {
        const auto member = j.find(std::string(name));
        if (member == j.end()) return;
        if (!field_json::read(*member, field) && problem.empty())
          problem = "member \"" + std::string(name) + "\" has the wrong type";
      },
      record);
  return problem.empty();
}

// The same from the stored text, read within the stored texts' limits; "" changes nothing.
template <class T>
bool fieldsFromJson(std::string_view text, T& record, std::string& problem) {
  if (text.empty()) return true;
  const std::optional<Json> j = readJsonText(text, kStoredJsonLimits, problem);
  return j && fieldsFromJsonValue(*j, record, problem);
}

}  // namespace platform

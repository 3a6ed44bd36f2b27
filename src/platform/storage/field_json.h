#pragma once
// The JSON text of a record's fields, as the store keeps it: members named as the fields, in
// declaration order, nothing else, no spaces, each value as its codec stores it. The record's
// fields are those its `describe(Schema<T>&)` gives (see content/schema.h).
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/json_text.h"
#include "platform/content/schema.h"

namespace platform {

// Stored records name no content objects or assets: references in them are never read back.
ReadContext storedRecordContext();

template <class T>
std::string fieldsToJson(const T& record) {
  std::string out = "{";
  for (const FieldOf<T>& field : recordFields<T>().fields) {
    if (out.size() > 1) out += ',';
    out += Json(field.name).dump();
    out += ':';
    field.store(out, record);
  }
  return out + "}";
}

// Applies the members of a stored JSON object to `record` in place: members present overwrite,
// absent ones and unknown ones change nothing, lists take the stored length. Returns false when
// the value is not an object or some member does not fit its field (every member that fits is
// still applied); `problem` then says what.
template <class T>
bool fieldsFromJsonValue(const Json& j, T& record, std::string& problem) {
  if (!j.is_object()) {
    problem = "not a JSON object";
    return false;
  }
  const ReadContext context = storedRecordContext();
  for (const FieldOf<T>& field : recordFields<T>().fields) {
    const auto member = j.find(field.name);
    if (member == j.end()) continue;
    std::string error;
    if (!field.read(*member, record, context, error) && problem.empty())
      problem = "member \"" + field.name + "\": " + error;
  }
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

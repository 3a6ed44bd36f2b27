#include "platform/storage/field_json.h"

#include "platform/scene/object.h"

namespace platform::field_json {

Json write(const std::vector<ObjectRef>& objects) {
  Json out = Json::array();
  for (const ObjectRef& ref : objects) out.push_back(ref ? Json(ref->name()) : Json(nullptr));
  return out;
}

bool read(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool read(const Json& j, std::int32_t& out) {
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool read(const Json& j, float& out) { return jsonToFloat(j, out); }

bool read(const Json& j, Vec3& out) {
  Vec3 v{0.0f};
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i)
    if (!jsonToFloat(j[static_cast<size_t>(i)], v[i])) return false;
  out = v;
  return true;
}

bool read(const Json& j, std::vector<bool>& out) {
  if (!j.is_array()) return false;
  std::vector<bool> flags;
  flags.reserve(j.size());
  for (const Json& item : j) {
    if (!item.is_boolean()) return false;
    flags.push_back(item.get<bool>());
  }
  out = std::move(flags);
  return true;
}

bool read(const Json&, std::vector<ObjectRef>&) { return true; }

}  // namespace platform::field_json

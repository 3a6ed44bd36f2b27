#include "platform/storage/field_json.h"

#include <cmath>

#include "platform/core/float_text.h"
#include "platform/scene/object.h"

namespace platform::field_json {
namespace {

// Halfway between FLT_MAX and the next power of two: from here on a double rounds to infinity.
constexpr double kFloatOverflow = 0x1.ffffffp127;

}  // namespace

void write(std::string& out, bool v) { out += v ? "true" : "false"; }

void write(std::string& out, std::int32_t v) { out += std::to_string(v); }

void write(std::string& out, float v) {
  if (!std::isfinite(v)) {
    out += "null";  // JSON has no infinities; reading it back keeps the field as it was
    return;
  }
  out += shortestText(v);
}

void write(std::string& out, const Vec3& v) {
  out += '[';
  for (int i = 0; i < 3; ++i) {
    if (i) out += ',';
    write(out, v[i]);
  }
  out += ']';
}

void write(std::string& out, const std::vector<bool>& flags) {
  out += '[';
  for (size_t i = 0; i < flags.size(); ++i) {
    if (i) out += ',';
    write(out, static_cast<bool>(flags[i]));
  }
  out += ']';
}

void write(std::string& out, const std::vector<ObjectRef>& objects) {
  out += '[';
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i) out += ',';
    out += objects[i] ? Json(objects[i]->name()).dump() : "null";
  }
  out += ']';
}

void writeName(std::string& out, std::string_view name) { out += Json(name).dump() + ":"; }

bool read(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool read(const Json& j, std::int32_t& out) {
  if (!j.is_number_integer()) return false;
  // Read as signed, a number past INT64_MAX would wrap into range (2^64-1 as -1).
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX) return false;
  const auto v = j.get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// A number no float can hold does not fit the field: it would load as infinity (and the stored
// record, once saved again, would hold null).
bool read(const Json& j, float& out) {
  if (j.is_number_float() && !(std::fabs(j.get<double>()) < kFloatOverflow)) return false;
  return jsonToFloat(j, out);
}

bool read(const Json& j, Vec3& out) {
  Vec3 v{0.0f};
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i)
    if (!read(j[static_cast<size_t>(i)], v[i])) return false;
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

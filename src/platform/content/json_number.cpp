#include "platform/content/json_number.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/float_text.h"

namespace platform {

Json floatToJson(float value) {
  if (!std::isfinite(value)) return Json(nullptr);
  if (value == std::trunc(value) && std::fabs(value) < 1e15f)
    return Json(static_cast<std::int64_t>(value));
  // The double nearest to the shortest decimal prints back as that same decimal.
  return Json(std::strtod(shortestText(value).c_str(), nullptr));
}

bool jsonToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  // Past halfway between FLT_MAX and the next power of two a double has no float to round to:
  // the conversion would be undefined, and the value no game value.
  if (j.is_number_float() && !(std::fabs(j.get<double>()) < 0x1.ffffffp127)) return false;
  out = j.get<float>();
  return true;
}

}  // namespace platform

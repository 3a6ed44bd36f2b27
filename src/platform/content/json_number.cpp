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
  out = j.get<float>();
  return true;
}

}  // namespace platform

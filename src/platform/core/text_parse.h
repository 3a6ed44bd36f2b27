#pragma once
// Numbers and vectors read from words of text (command lines, scripts): the whole word must be
// the value, and a floating-point value must be finite ("nan" and "inf" are not numbers here).
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "platform/core/float_text.h"
#include "platform/core/math.h"

namespace platform {

template <class T>
bool parseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    T value;
    if (!parseFloating(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
  } else {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  }
}

// A word that would read as a floating-point number were NaN and infinities allowed.
inline bool isNonFiniteNumber(std::string_view text) {
  double value;
  return parseFloating(text, value) && !std::isfinite(value);
}

// "x,y,z"
inline bool parseVector(std::string_view text, Vec3& out) {
  Vec3 v{0.0f};
  for (int i = 0; i < 3; ++i) {
    const auto comma = text.find(',');
    if ((i < 2) == (comma == std::string_view::npos)) return false;
    if (!parseNumber(text.substr(0, comma), v[i])) return false;
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  out = v;
  return true;
}

}  // namespace platform

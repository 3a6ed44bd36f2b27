#pragma once
// Colours written as hexadecimal text: six digits (red, green, blue) or eight (with alpha), two
// a component, no leading sign, either case. Content holding one is checked at load with
// IsColorText, so the game never reads a text the parser would overrun.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/math.h"

namespace fizzrun {

struct ColorHelper {
  // The value of up to eight hexadecimal digits; none for an empty text, a longer one or any
  // other character.
  static std::optional<std::uint32_t> HexToDec(std::string_view hex);
  // HexToDec / 255; 0 for a text HexToDec refuses.
  static float HextoFloatNormalized(std::string_view hex);
  // Exactly six or eight hexadecimal digits.
  static bool IsColorText(std::string_view hexString);
  // The colour of a text IsColorText accepts; none for any other.
  static std::optional<platform::Color> GetColorFromString(std::string_view hexString);
  // The average, alpha included; (0, 0, 0, 0) for no colours.
  static platform::Color CombineColors(std::span<const platform::Color> aColors);
};

}  // namespace fizzrun

#pragma once
// Amounts as the game shows them. Large ones shorten with "K", "M" and "B"; every text is in one
// fixed culture whatever the device's: "," groups thousands, "." marks decimals, and rounding goes
// half away from zero on the number's exact value (docs/architecture.md, "Numbers on screen").
#include <cstdint>
#include <string>

namespace fizzrun {

struct ConverterHelper {
  // The default text: the fewest digits that read back as the same float, no exponent and no
  // groups (125, 12.5, 0.1); what the diamond counters and prices show.
  static std::string plainText(float amount);
  // Above 1000: the amount in thousands, millions or billions, one rounded decimal when the
  // quotient is not whole (1500 -> "1.5K", 2000 -> "2K", 999999 -> "1000.0K").
  static std::string compressFloatToString(float amount);
  // The same, a quotient that is not whole rounded to no decimals (1750 -> "2K").
  static std::string compressFloatToStringNoD(float amount);
  // compressFloatToString in double precision.
  static std::string compressDoubleToString(double amount);
  // Above 100000: thousands, millions or billions, truncated (999999 -> "999K").
  static std::string compressIntToString(std::int32_t amount);
  // No decimals, rounded, thousands grouped (1234567.8 -> "1,234,568").
  static std::string comma(float amount);
};

}  // namespace fizzrun

/*
 * Turns hexadecimal text into colours and averages colours. The whole text is checked first, then
 * cut into pairs of digits, each read as a number and divided by 255.
 */
#include "ui/color_helper.h"

namespace fizzrun {
namespace {

// Eight digits fill 32 bits; a longer text would overflow.
constexpr std::size_t kMostDigits = 8;

std::optional<std::uint32_t> digitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> ColorHelper::HexToDec(std::string_view hex) {
  if (hex.empty() || hex.size() > kMostDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : hex) {
    const std::optional<std::uint32_t> digit = digitValue(c);
    if (!digit) return std::nullopt;
    // Each digit moves the earlier ones up one place: "8C" gives 8, then 8 * 16 + 12 = 140.
    value = value * 16 + *digit;
  }
  return value;
}

float ColorHelper::HextoFloatNormalized(std::string_view hex) {
  const std::optional<std::uint32_t> value = HexToDec(hex);
  // Two digits reach at most 255, so a pair stays within 0 to 1; longer texts can go above 1.
  return value ? static_cast<float>(*value) / 255.0f : 0.0f;
}

bool ColorHelper::IsColorText(std::string_view hexString) {
  // The length is tested first, so the second part holds two or four digits and is never empty.
  return (hexString.size() == 6 || hexString.size() == 8) && HexToDec(hexString.substr(0, 4)) &&
         HexToDec(hexString.substr(4));
}

std::optional<platform::Color> ColorHelper::GetColorFromString(std::string_view hexString) {
  // Past this check every pair read below lies inside the text and parses, so a 0 component really
  // was written as 00.
  if (!IsColorText(hexString)) return std::nullopt;
  const auto component = [&](std::size_t at) {
    return HextoFloatNormalized(hexString.substr(at, 2));
  };
  const float alpha = hexString.size() == 8 ? component(6) : 1.0f;
  return platform::Color{component(0), component(2), component(4), alpha};
}

platform::Color ColorHelper::CombineColors(std::span<const platform::Color> aColors) {
  platform::Color sum{0.0f, 0.0f, 0.0f, 0.0f};
  // Without this return the division below would be 0 / 0, which is not a number.
  if (aColors.empty()) return sum;
  for (const platform::Color& c : aColors) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    sum.a += c.a;
  }
  const auto n = static_cast<float>(aColors.size());
  return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

}  // namespace fizzrun

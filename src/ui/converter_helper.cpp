#include "ui/converter_helper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fizzrun {
namespace {

struct Scale {
  double divisor;
  const char* suffix;
};

constexpr Scale kThousands{1e3, "K"};
constexpr Scale kMillions{1e6, "M"};
constexpr Scale kBillions{1e9, "B"};

// Not a number a counter can show in digits.
std::string nonFiniteText(double v) {
  if (std::isnan(v)) return "nan";
  return v < 0 ? "-inf" : "inf";
}

// Digits and a power of ten, d0.d1d2... x 10^exponent, as "%.*e" writes them.
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Digits splitScientific(const char* text) {
  Digits out;
  const char* p = text;
  if (*p == '-') {
    out.negative = true;
    ++p;
  }
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') out.digits.push_back(*p);
  if (*p == 'e') out.exponent = std::atoi(p + 1);
  return out;
}

// The default text: the fewest significant digits that read back as the same value (of the
// float when `asFloat`), written out without an exponent. A whole number has no decimal point.
std::string defaultText(double v, bool asFloat) {
  if (!std::isfinite(v)) return nonFiniteText(v);
  char text[64];
  const int most = asFloat ? 9 : 17;
  for (int digits = 1; digits <= most; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    const bool same = asFloat ? std::strtof(text, nullptr) == static_cast<float>(v)
                              : std::strtod(text, nullptr) == v;
    if (same) break;
  }
  Digits d = splitScientific(text);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int count = static_cast<int>(d.digits.size());
  std::string out = d.negative ? "-" : "";
  if (d.exponent >= count - 1) {
    out += d.digits + std::string(static_cast<std::size_t>(d.exponent - (count - 1)), '0');
  } else if (d.exponent >= 0) {
    out += d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
  } else {
    out += "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  return out;
}

std::string groupThousands(std::string_view whole) {
  std::string out;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(whole[i]);
  }
  return out;
}

// Fixed point with `decimals` decimals, rounded half away from zero on the exact value; thousands
// grouped when asked. A value that rounds to zero shows no sign.
std::string fixedText(double v, int decimals, bool grouped) {
  if (!std::isfinite(v)) return nonFiniteText(v);
  // The exact binary value written far past the digit that decides the rounding (the largest
  // double has 309 digits before the point).
  constexpr int kGuardDigits = 30;
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", kGuardDigits, std::fabs(v));
  std::string s(text);
  const std::size_t point = s.find('.');
  std::string whole = s.substr(0, point);
  std::string fraction = s.substr(point + 1, static_cast<std::size_t>(decimals));
  const bool up = s[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  if (up) {
    std::string all = whole + fraction;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0 && all[static_cast<std::size_t>(i)] == '9'; --i)
      all[static_cast<std::size_t>(i)] = '0';
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[static_cast<std::size_t>(i)];
    whole = all.substr(0, all.size() - fraction.size());
    fraction = all.substr(all.size() - fraction.size());
  }
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string out = v < 0 && !zero ? "-" : "";
  out += grouped ? groupThousands(whole) : whole;
  if (decimals > 0) out += "." + fraction;
  return out;
}

// The three compressors of fractional amounts: up to 1000 the amount itself, above it the
// quotient by the largest scale it reaches, whole or with `decimals` decimals.
template <class T>
std::string compressed(T amount, int decimals, bool grouped) {
  constexpr bool asFloat = sizeof(T) == sizeof(float);
  if (!std::isfinite(amount)) return nonFiniteText(amount);
  if (amount <= T(1000)) return defaultText(amount, asFloat);
  const Scale scale = amount >= T(1e9) ? kBillions : amount >= T(1e6) ? kMillions : kThousands;
  const T q = amount / static_cast<T>(scale.divisor);
  const std::string number =
      std::fmod(q, T(1)) != T(0) ? fixedText(q, decimals, grouped) : defaultText(q, asFloat);
  return number + scale.suffix;
}

}  // namespace

std::string ConverterHelper::plainText(float amount) { return defaultText(amount, true); }

std::string ConverterHelper::compressFloatToString(float amount) {
  return compressed(amount, 1, false);
}

std::string ConverterHelper::compressFloatToStringNoD(float amount) {
  return compressed(amount, 0, true);
}

std::string ConverterHelper::compressDoubleToString(double amount) {
  return compressed(amount, 1, false);
}

std::string ConverterHelper::compressIntToString(std::int32_t amount) {
  if (amount <= 100000) return std::to_string(amount);
  const Scale scale = amount < 1000000 ? kThousands : amount < 1000000000 ? kMillions : kBillions;
  return std::to_string(amount / static_cast<std::int32_t>(scale.divisor)) + scale.suffix;
}

std::string ConverterHelper::comma(float amount) { return fixedText(amount, 0, true); }

}  // namespace fizzrun

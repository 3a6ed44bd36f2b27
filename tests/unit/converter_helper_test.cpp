// The number formats: where each compressor starts to shorten, which scale it picks, how it
// rounds (half away from zero, on the exact value) and that the culture is the same everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ui/converter_helper.h"

namespace {

using fizzrun::ConverterHelper;

struct FloatCase {
  float amount;
  const char* text;
};

TEST(ConverterHelper, CompressFloatToString) {
  const FloatCase cases[] = {
      {999.0f, "999"},
      {1000.0f, "1000"},  // 1000 itself is not shortened...
      {1000.5f, "1.0K"},  // ...anything above it is, with a decimal when not whole
      {1500.0f, "1.5K"},
      {2000.0f, "2K"},
      {1250.0f, "1.3K"},  // a tie rounds away from zero, not to even
      {1234567.0f, "1.2M"},
      {999999.0f, "1000.0K"},  // 999.999 thousands round up within the thousands
      {3000000000.0f, "3B"},
      {0.5f, "0.5"},
      {-2500.0f, "-2500"},  // at most 1000: shown as it is
      {0.0f, "0"},
      {1e15f, "1000000B"},  // billions are the last scale; no exponent
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(ConverterHelper::compressFloatToString(c.amount), c.text) << c.amount;
}

TEST(ConverterHelper, CompressFloatToStringNoDRoundsToWholeGroupedQuotients) {
  const FloatCase cases[] = {
      {1234.0f, "1K"},    {1750.0f, "2K"},       {2500.0f, "3K"},
      {999.5f, "999.5"},  {999999.0f, "1,000K"},  // N0 groups the thousands
      {1234567.0f, "1M"}, {5000000.0f, "5M"},
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(ConverterHelper::compressFloatToStringNoD(c.amount), c.text) << c.amount;
}

TEST(ConverterHelper, CompressDoubleToStringKeepsDoublePrecision) {
  EXPECT_EQ(ConverterHelper::compressDoubleToString(1500.0), "1.5K");
  EXPECT_EQ(ConverterHelper::compressDoubleToString(3000000000.0), "3B");
  EXPECT_EQ(ConverterHelper::compressDoubleToString(1e12), "1000B");
  // 1.05 thousands: just above the tie as a double, just below it as a float.
  EXPECT_EQ(ConverterHelper::compressDoubleToString(1050.0), "1.1K");
  EXPECT_EQ(ConverterHelper::compressFloatToString(1050.0f), "1.0K");
  EXPECT_EQ(ConverterHelper::compressDoubleToString(16777217.0), "16.8M");
  EXPECT_EQ(ConverterHelper::compressDoubleToString(123456789012.0), "123.5B");
}

TEST(ConverterHelper, CompressIntToStringTruncates) {
  struct IntCase {
    std::int32_t amount;
    const char* text;
  };
  const IntCase cases[] = {
      {100000, "100000"},
      {100001, "100K"},
      {999999, "999K"},  // truncated, not rounded up to 1M
      {1000000, "1M"},
      {1999999, "1M"},
      {999999999, "999M"},
      {1000000000, "1B"},
      {std::numeric_limits<std::int32_t>::max(), "2B"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {0, "0"},
  };
  for (const IntCase& c : cases)
    EXPECT_EQ(ConverterHelper::compressIntToString(c.amount), c.text) << c.amount;
}

TEST(ConverterHelper, CommaRoundsAndGroups) {
  const FloatCase cases[] = {
      {1234567.8f, "1,234,568"},
      {999.5f, "1,000"},  // the carry reaches a new group
      {-1234.5f, "-1,235"},
      {0.4f, "0"},
      {-0.3f, "0"},  // rounds to zero: no sign
      {100.0f, "100"},
      {std::numeric_limits<float>::max(), "340,282,346,638,528,859,811,704,183,484,516,925,440"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(ConverterHelper::comma(c.amount), c.text) << c.amount;
}

TEST(ConverterHelper, NumbersThatAreNotFiniteShowAsWords) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ConverterHelper::compressFloatToString(inf), "inf");
  EXPECT_EQ(ConverterHelper::compressFloatToStringNoD(-inf), "-inf");
  EXPECT_EQ(ConverterHelper::compressDoubleToString(std::nan("")), "nan");
  EXPECT_EQ(ConverterHelper::comma(nan), "nan");
}

}  // namespace

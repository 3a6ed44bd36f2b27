/*
 * Checks that the number and vector readers accept a text only as a whole, returning false for
 * missing, extra or malformed parts instead of using the piece that could be read.
 */
#include "platform/core/text_parse.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextParse, VectorsNeedExactlyThreeNumbers) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {{"1,2,3", true},   {"-0.5,1e2,3", true}, {"1,2", false},
                        {"1,2,3,", false}, {"1,2,3,4", false},   {"a,2,3", false},
                        {"1,,3", false},   {"", false},          {"1 ,2,3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No accepted case starts with 9, so a changed x shows that the value was written.
    Vec3 v{9.0f};
    EXPECT_EQ(parseVector(c.text, v), c.ok);
    if (c.ok)
      EXPECT_NE(v.x, 9.0f);
    else
      EXPECT_EQ(v, Vec3(9.0f)) << "a failed read leaves the value alone";
  }
  Vec3 v;
  ASSERT_TRUE(parseVector("-0.5,100,3", v));
  EXPECT_EQ(v, Vec3(-0.5f, 100.0f, 3.0f));
}

TEST(TextParse, NumbersTakeTheWholeWord) {
  int i = 0;
  float f = 0;
  EXPECT_TRUE(parseNumber("42", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(parseNumber("42x", i));
  EXPECT_FALSE(parseNumber("", i));
  // Too large for a 32-bit int, whose maximum is 2147483647: refused, not wrapped or clamped.
  EXPECT_FALSE(parseNumber("99999999999", i));
  EXPECT_TRUE(parseNumber("0.25", f));
  EXPECT_EQ(f, 0.25f);
  EXPECT_FALSE(parseNumber("0.25.1", f));
}

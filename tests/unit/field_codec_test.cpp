// The value codecs: what each type writes as JSON (content, reports, dumps), what it writes into
// a stored record, and what it refuses to read.
#include "platform/content/field_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/game_data_types.h"
#include "platform/storage/field_json.h"

using namespace platform;
using fizzrun::GameDataTypes::ColaVariants;
using fizzrun::GameDataTypes::MintVariants;

namespace {

template <class T>
void expectForms(const T& value, std::string_view written, std::string_view stored) {
  EXPECT_EQ(FieldCodec<T>::write(value).dump(), written);
  std::string text;
  FieldCodec<T>::store(text, value);
  EXPECT_EQ(text, stored);

  // What is written reads back as the same value.
  T back{};
  std::string error;
  ASSERT_TRUE(FieldCodec<T>::read(FieldCodec<T>::write(value), back, storedRecordContext(), error))
      << error;
  EXPECT_EQ(FieldCodec<T>::write(back), FieldCodec<T>::write(value));
}

TEST(FieldCodec, EachTypeWritesAndStoresItsOwnWay) {
  // Content and reports show whole floats as integers; stored records keep the shortest text the
  // standard library gives, sign of zero and exponent form included.
  {
    SCOPED_TRACE("float");
    expectForms(0.1f, "0.1", "0.1");
    expectForms(200.0f, "200", "200");
    expectForms(3e9f, "3000000000", "3e+09");
    expectForms(-0.0f, "0", "-0");
  }
  {
    SCOPED_TRACE("enum");
    expectForms(ColaVariants::LemonLime, R"("LemonLime")", "4");
    expectForms(MintVariants::None, R"("None")", "0");
  }
  {
    SCOPED_TRACE("others");
    expectForms(true, "true", "true");
    expectForms(-98765, "-98765", "-98765");
    expectForms(Vec3(1.5f, 0.0f, -2.0f), "[1.5,0,-2]", "[1.5,0,-2]");
    expectForms(std::vector<bool>{false, true}, "[false,true]", "[false,true]");
    expectForms(std::string("say \"hi\""), R"("say \"hi\"")", R"("say \"hi\"")");
  }
}

TEST(FieldCodec, InfinitiesAreWrittenAndStoredAsNull) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(FieldCodec<float>::write(inf).dump(), "null");
  std::string text;
  FieldCodec<Vec3>::store(text, Vec3(1.0f, inf, -inf));
  EXPECT_EQ(text, "[1,null,null]");
}

TEST(FieldCodec, EnumsReadByNameOrByANumberThatHasAName) {
  const auto read = [](const Json& j) {
    MintVariants v = MintVariants::Mint;
    std::string error;
    const bool ok = FieldCodec<MintVariants>::read(j, v, storedRecordContext(), error);
    return ok ? std::string(enumName(v)) : "refused: " + error.substr(0, error.find(','));
  };
  EXPECT_EQ(read("Apple"), "Apple");
  EXPECT_EQ(read(3), "Apple");
  EXPECT_EQ(read(9), "Lemon");
  // Skins index the owned flags and the colour tables: a number past the last one must not get in.
  for (const Json& j : {Json(10), Json(-1), Json(4294967296), Json("LemonLime"), Json("apple"),
                        Json(3.0), Json(nullptr)}) {
    SCOPED_TRACE(j.dump());
    EXPECT_EQ(read(j).substr(0, 8), "refused:");
  }
}

TEST(FieldCodec, ReadingRefusesWhatDoesNotFitAndLeavesTheValueAlone) {
  std::string error;
  const ReadContext ctx = storedRecordContext();

  float f = 5.0f;
  for (const Json& j : {Json(1e39), Json(-1e39), Json("1"), Json(nullptr), Json(true)}) {
    SCOPED_TRACE(j.dump());
    EXPECT_FALSE(FieldCodec<float>::read(j, f, ctx, error));
    EXPECT_EQ(f, 5.0f);
  }
  EXPECT_EQ(error, "expected a number, got true");
  EXPECT_FALSE(FieldCodec<float>::read(Json(1e39), f, ctx, error));
  EXPECT_EQ(error, "expected a number, got 1e+39");
  // The largest float, as written, is a little above FLT_MAX and still reads back.
  ASSERT_TRUE(FieldCodec<float>::read(Json(3.4028235e38), f, ctx, error)) << error;
  EXPECT_EQ(f, std::numeric_limits<float>::max());

  Color c{0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_FALSE(FieldCodec<Color>::read(Json::array({1, 1, "red"}), c, ctx, error));
  EXPECT_EQ(c.a, 0.5f);

  Vec3 v(7.0f);
  EXPECT_FALSE(FieldCodec<Vec3>::read(Json::array({1, 1e39, 2}), v, ctx, error));
  EXPECT_FALSE(FieldCodec<Vec3>::read(Json::array({1, 2}), v, ctx, error));
  EXPECT_EQ(v, Vec3(7.0f));

  int i = 4;
  for (const Json& j : {Json(2147483648), Json(-2147483649), Json(2.5), Json(true)}) {
    SCOPED_TRACE(j.dump());
    EXPECT_FALSE(FieldCodec<int>::read(j, i, ctx, error));
    EXPECT_EQ(i, 4);
  }

  std::vector<bool> flags{true};
  EXPECT_FALSE(FieldCodec<std::vector<bool>>::read(Json::array({false, 1}), flags, ctx, error));
  EXPECT_EQ(error, "item 1: expected true or false, got 1");
  EXPECT_EQ(flags, std::vector<bool>{true});
}

}  // namespace

// A setting declared with a bound is refused past it at the content check, with one line, and
// a refused read leaves the field as it was; a bounded setting left out is held to the bound
// through its default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/component_registry.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/content/content_loader.h"

namespace {

using platform::Bound;
using platform::Json;

struct BoundedMover : platform::Component {
  float rate = 1.0f;   // a loop moves by it
  float price = 0.0f;  // no default that holds: content must give it
  float share = 0.5f;  // 0..1
  std::int32_t count = 1;
  std::vector<std::int32_t> prices{1};  // read by index

  static void describe(platform::Schema<BoundedMover>& s) {
    s.setting("rate", &BoundedMover::rate, Bound::positive());
    s.setting("price", &BoundedMover::price, Bound::positive());
    s.setting("share", &BoundedMover::share, Bound::between(0, 1));
    s.setting("count", &BoundedMover::count, Bound::atLeast(1));
    s.setting("prices", &BoundedMover::prices, Bound::atLeast(0).withItems(1));
  }
};

void registerOnce() {
  static const bool once = [] {
    platform::componentRegistry().add<BoundedMover>("BoundedMover");
    return true;
  }();
  (void)once;
}

// The check's line for one entry of BoundedMover, "" when it holds.
std::string checkEntry(const std::string& members) {
  registerOnce();
  const Json file =
      Json::parse(R"({"objects": [{"name": "M", "components": [{"type": "BoundedMover",
      "price": 5)" +
                  members + "}]}]}");
  try {
    platform::ContentFile("bounded.json", file)
        .check(platform::componentRegistry(), platform::assets());
  } catch (const platform::ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(FieldBound, RefusesAValuePastItsBoundAtTheCheckWithOneLine) {
  struct Case {
    std::string members, error;
  };
  const Case table[] = {
      {"", ""},
      {R"(, "rate": 0.25, "share": 1, "count": 1, "prices": [0, 10])", ""},
      {R"(, "rate": 0)", "BoundedMover.rate: must be above 0, got 0"},
      {R"(, "rate": -2)", "BoundedMover.rate: must be above 0, got -2"},
      {R"(, "share": 1.5)", "BoundedMover.share: must be within 0..1, got 1.5"},
      {R"(, "count": -2147483648)", "BoundedMover.count: must be at least 1, got -2147483648"},
      {R"(, "prices": [])", "BoundedMover.prices: must not be empty, each at least 0, got []"},
      {R"(, "prices": [3, -1])",
       "BoundedMover.prices: must not be empty, each at least 0, got [3,-1]"},
      // The codec speaks first: what is no number at all says so.
      {R"(, "rate": "fast")", "BoundedMover.rate: expected a number"},
  };
  for (const Case& c : table) {
    const std::string error = checkEntry(c.members);
    if (c.error.empty())
      EXPECT_EQ(error, "") << c.members;
    else
      EXPECT_NE(error.find("bounded.json: object \"M\", " + c.error), std::string::npos)
          << c.members << "\n"
          << error;
  }
}

TEST(FieldBound, ABoundedSettingLeftOutIsHeldToTheBoundThroughItsDefault) {
  registerOnce();
  const Json file = Json::parse(R"({"objects": [{"name": "M", "components": [
      {"type": "BoundedMover", "rate": 2}]}]})");
  try {
    platform::ContentFile("bounded.json", file)
        .check(platform::componentRegistry(), platform::assets());
    ADD_FAILURE() << "a price left out passed";
  } catch (const platform::ContentError& e) {
    EXPECT_STREQ(e.what(),
                 "bounded.json: object \"M\", BoundedMover.price: not set, and it must be above "
                 "0 (its default is 0)");
  }
}

TEST(FieldBound, ARefusedReadLeavesTheFieldAsItWas) {
  registerOnce();
  const platform::ComponentSchema& schema =
      *platform::componentRegistry().find("BoundedMover")->schema;
  BoundedMover mover;
  mover.rate = 3.0f;
  mover.prices = {4, 5};
  struct NoIds : platform::IdResolver {
    bool has(std::string_view) const override { return false; }
    bool hasComponent(std::string_view, const platform::ComponentType&) const override {
      return false;
    }
    platform::Object* object(std::string_view) const override { return nullptr; }
  } ids;
  const platform::ReadContext context{ids, platform::assets(), true};
  std::string error;
  EXPECT_FALSE(schema.field("rate")->read(Json(0), mover, context, error));
  EXPECT_EQ(error, "must be above 0, got 0");
  EXPECT_EQ(mover.rate, 3.0f);
  EXPECT_FALSE(schema.field("prices")->read(Json::parse("[1, -1]"), mover, context, error));
  EXPECT_EQ(mover.prices, (std::vector<std::int32_t>{4, 5}));
  EXPECT_TRUE(schema.field("rate")->read(Json(0.5), mover, context, error)) << error;
  EXPECT_EQ(mover.rate, 0.5f);
}

}  // namespace

// The one JSON reader reads every text to the value the library's own reader gives, member order,
// kind of number and repeated keys included, and refuses what the library refuses with the
// library's own words and position.
#include <gtest/gtest.h>

#include <string>

#include "content_support.h"
#include "platform/content/file_bytes.h"
#include "platform/content/json_text.h"

namespace {

using platform::Json;

// A value to its last detail: each number's kind, each member's place.
std::string shape(const Json& value) {
  std::string out;
  if (value.is_object()) {
    out += '{';
    for (const auto& [key, member] : value.items()) out += Json(key).dump() + ':' + shape(member) + ',';
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (const Json& item : value) out += shape(item) + ',';
    out += ']';
  } else {
    out += std::string(value.type_name()) + ' ' + value.dump();
  }
  return out;
}

std::string gameScene() {
  std::string text, problem;
  EXPECT_TRUE(platform::readFileBytes((fizzrun_test::kGameContent / "scenes/game.json").string(),
                                      platform::kContentJsonLimits.maxBytes, text, problem))
      << problem;
  return text;
}

std::string membersText(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i)
    text += (i ? ",\n  \"m" : "\n  \"m") + std::to_string(i) + R"(": {"at": [)" +
            std::to_string(i) + R"(, -1.5, "x"], "more": {"deep": [[], {}]}})";
  return text + "\n}";
}

TEST(JsonText, ReadsEveryValueAsTheLibraryReadsIt) {
  const std::string table[] = {
      "{}",
      "[]",
      "[[[]], {}, [{}]]",
      R"({"a": {}, "b": []})",
      "0",
      "-1",
      "18446744073709551615",
      "-9223372036854775808",
      "1.5e3",
      "1.0",
      R"("text")",
      "true",
      "null",
      // A key given twice keeps its first place and takes its last value.
      R"({"a": 1, "b": 2, "a": 3})",
      R"({"a": {"x": 1}, "b": null, "a": [2, {"y": []}]})",
      R"({"\u00e9\n": "\"quoted\"", "": 0, "long key of more than fifteen characters": "v"})",
      " \t\r\n[1 ,\n 2.25 , \"three\" , false ]\n ",
      membersText(40),
      std::string(50, '[') + "{\"in\": " + std::string(49, '[') + std::string(49, ']') + '}' +
          std::string(50, ']'),
      gameScene(),
  };
  for (const std::string& text : table) {
    std::string problem;
    const auto read = platform::readJsonText(text, platform::kContentJsonLimits, problem);
    ASSERT_TRUE(read) << text.substr(0, 60) << ": " << problem;
    EXPECT_EQ(shape(*read), shape(Json::parse(text))) << text.substr(0, 60);
  }
}

TEST(JsonText, RefusesAsTheLibraryRefusesAtThePlaceItSays) {
  const std::string table[] = {
      R"({"a": 1,})",
      "{\n  \"a\": [1,\n    tru]\n}",
      "{} []",
      "[1, 2",
      R"({"a" 1})",
      R"(["\x"])",
      R"({"a": 1e309})",
  };
  for (const std::string& text : table) {
    std::string problem, library;
    EXPECT_FALSE(platform::readJsonText(text, platform::kContentJsonLimits, problem)) << text;
    try {
      const Json accepted = Json::parse(text);
      ADD_FAILURE() << "the library reads " << accepted.dump();
    } catch (const Json::exception& e) {
      library = e.what();
    }
    ASSERT_NE(library.find("] "), std::string::npos) << text;
    // The library's words without its tag, in our line.
    const std::string words = library.substr(library.find("] ") + 2);
    EXPECT_NE(problem.find(words), std::string::npos) << problem << " / " << words;
  }
}

}  // namespace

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
    const char* kind = value.is_number_unsigned() ? "unsigned"
                       : value.is_number_integer() ? "signed"
                       : value.is_number_float()   ? "float"
                                                   : value.type_name();
    out += std::string(kind) + ' ' + value.dump();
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
      // Every escape, a pair of surrogates, a NUL, and UTF-8 of two to four bytes as it stands.
      R"(["\" \\ \/ \b \f \n \r \t", "\u0041\u00E9\u20ac\uD83D\uDE00", "a\u0000b"])",
      "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F\"]",
      // A minus zero is a signed integer, or a float with its sign.
      "[-0, -0.0, 0.5, -1E+2, 1e-2, 123456789.123456789e-5]",
      // Doubles below the smallest normal one, and below the smallest of all, which reads as 0.
      "[4.9e-324, 2.2250738585072011e-308, 1e-400, -1e-400]",
      // Whole numbers past 64 bits become doubles.
      "[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]",
      // What the library allows around a value: a byte order mark before, a NUL after.
      "\xEF\xBB\xBF{\"a\": 1}",
      std::string("[1]\0 anything", 14),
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
      "[01]",
      "[1.]",
      "[.5]",
      "[-]",
      "[+1]",
      "[1e]",
      "[1 2]",
      "[tru]",
      "[nulls]",
      R"(["\uD800"])",
      R"(["\uDC00"])",
      R"(["\uD800\u0041"])",
      R"(["\u12G4"])",
      "[\"a\tb\"]",
      "[\"\xC0\x80\"]",
      "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]",
      "[\"\xE2\x82\"]",
      "\xEF\xBB[]",
      "",
      "  ",
      R"({"a": 1 "b": 2})",
      R"({1: 2})",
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
    // The library's words without its tag, in our line, the bytes it quotes that are not
    // printable ASCII shown as '?'.
    std::string words = library.substr(library.find("] ") + 2);
    for (char& c : words)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    EXPECT_NE(problem.find(words), std::string::npos) << problem << " / " << words;
  }
}

}  // namespace

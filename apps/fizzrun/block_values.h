#pragma once
// The shared blocks as the headless driver shows and edits them: JSON for `dump`, text values
// for `set` and `expect`.
#include <optional>
#include <string>
#include <string_view>

#include "data/data.h"
#include "platform/content/json_number.h"

namespace fizzrun {

// Every block under its type name, every field under its name; enums by name, vectors as arrays.
platform::Json blocksToJson(const Data& data);
// One field as blocksToJson shows it, or nothing when BLOCK.FIELD names no field.
std::optional<platform::Json> blockFieldToJson(const Data& data, std::string_view block,
                                               std::string_view field);
// Whether a block has that type name.
bool isBlockName(const Data& data, std::string_view block);
// Writes a field from text read by the field's type; false with `error` otherwise.
bool setBlockField(const Data& data, std::string_view block, std::string_view field,
                   std::string_view text, std::string& error);

// What `text` stands for in BLOCK.FIELD, read by the field's type as `set` reads it and shown
// as blocksToJson shows it (so an enum's number reads as its name); nothing when there is no
// such field or the text does not fit it.
std::optional<platform::Json> blockValueFromText(const Data& data, std::string_view block,
                                                 std::string_view field, std::string_view text);

// An expected value written in a script: a number, true/false, x,y,z, a list, or a word.
platform::Json valueFromText(std::string_view text);
// Numbers match within a small tolerance; an enum name matches its value too.
bool valuesMatch(const platform::Json& actual, const platform::Json& expected);

}  // namespace fizzrun

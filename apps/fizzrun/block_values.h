#pragma once
// Values as the headless driver reads and shows them: the shared blocks as JSON for `dump`, and
// script words read into blocks' and components' fields for `set` and `expect`, all through the
// fields' codecs.
#include <optional>
#include <string>
#include <string_view>

#include "data/data.h"
#include "platform/content/json_number.h"
#include "platform/content/schema.h"

namespace platform {
class Scene;
}

namespace fizzrun {

// Object references in a script's values are object paths in the running scene.
class SceneIds : public platform::IdResolver {
 public:
  explicit SceneIds(const platform::Scene& scene) : scene_(scene) {}
  bool has(std::string_view id) const override;
  bool hasComponent(std::string_view id, const platform::ComponentType& type) const override;
  platform::Object* object(std::string_view id) const override;

 private:
  const platform::Scene& scene_;
};

// An expected value written in a script: a number, true/false, x,y,z, a list, or a word.
platform::Json valueFromText(std::string_view text);
// Numbers match within a small tolerance; an enum name matches its value too.
bool valuesMatch(const platform::Json& actual, const platform::Json& expected);

// Reads a script word into a field by the field's codec: as the value the word stands for (a
// number, a list, ...) or, when that does not fit, as the word itself, so a text field takes a
// word that looks like a number. `error` is the codec's word on the first reading.
template <class Record>
bool readWord(const platform::FieldOf<Record>& field, std::string_view text, Record& record,
              const platform::ReadContext& context, std::string& error) {
  if (field.read(valueFromText(text), record, context, error)) return true;
  std::string asWordError;
  return field.read(platform::Json(std::string(text)), record, context, asWordError);
}

// Every block under its type name, every field under its name, as the fields' codecs write them.
platform::Json blocksToJson(const Data& data);
// One field as blocksToJson shows it, or nothing when BLOCK.FIELD names no field.
std::optional<platform::Json> blockFieldToJson(const Data& data, std::string_view block,
                                               std::string_view field);
// Whether a block has that type name.
bool isBlockName(const Data& data, std::string_view block);
// Writes a field from a script word (readWord); false with `error` otherwise.
bool setBlockField(const Data& data, std::string_view block, std::string_view field,
                   std::string_view text, const platform::ReadContext& context, std::string& error);

// What `text` stands for in BLOCK.FIELD, read as `set` reads it and shown as blocksToJson shows
// it (so an enum's number reads as its name); nothing when there is no such field or the text
// does not fit it.
std::optional<platform::Json> blockValueFromText(const Data& data, std::string_view block,
                                                 std::string_view field, std::string_view text,
                                                 const platform::ReadContext& context);

}  // namespace fizzrun

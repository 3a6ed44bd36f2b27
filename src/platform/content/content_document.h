#pragma once
// A content file opened for writing, for authoring commands: changes touch only the values they
// change, and the file keeps its object order and member order.
#include <string>
#include <string_view>

#include "platform/content/json_number.h"

namespace platform {

class Component;
class Node;

class ContentDocument {
 public:
  // Throws ContentError when the file cannot be read or is not JSON.
  static ContentDocument open(const std::string& path);
  explicit ContentDocument(Json document, std::string path = {})
      : document_(std::move(document)), path_(std::move(path)) {}

  Json& document() { return document_; }
  // The JSON of the object with this id, or null.
  Json* findObject(std::string_view id);
  // The component entry of that type on the object, or null.
  Json* findComponent(std::string_view objectId, std::string_view typeName);

  // Writes the component's current settings into its entry (object id = its content id). A
  // setting whose stored value already reads as the current one keeps its stored text; one the
  // entry does not mention is added only when it differs from a fresh component's default.
  bool storeSettings(const Component& component);
  // Writes the node's local position into an object's entry of this document, adding the
  // transform when it has none; a stored position that already reads as it keeps its text.
  static void storeLocalPosition(Json& objectEntry, const Node& node);

  // The canonical layout: two-space indents, scalar lists on one line.
  std::string text() const;
  // To the path it was opened from, unless its text would be larger than the game reads
  // (`problem` says so, and the file stays as it was).
  bool save(std::string& problem) const;

 private:
  Json document_;
  std::string path_;
};

// The canonical text of any content JSON.
std::string formatContent(const Json& value);

}  // namespace platform

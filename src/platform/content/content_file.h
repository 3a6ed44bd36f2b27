#pragma once
// One content file of objects (the scene, or a template): checked as a whole before anything is
// built, then built as often as needed.
//
//   { "id": "player", "name": "Player", "tag": "Player", "layer": 0, "active": true,
//     "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "PlayerBehavior", "speed": 10 } ],
//     "children": [ ... ] }
//
// Rotations are Euler angles in degrees (about z, then x, then y). References name ids of the
// same file; assets are named.
#include <map>
#include <string>
#include <vector>

#include "platform/content/json_number.h"

namespace platform {

class Assets;
class ComponentRegistry;
struct ComponentType;
class Node;
class Object;
class Scene;

class ContentFile {
 public:
  // Parses and indexes the file; throws ContentError on malformed JSON or object structure.
  ContentFile(std::string path, Json document);
  ContentFile(ContentFile&&) = default;  // indexes point into the document's heap storage
  ContentFile(const ContentFile&) = delete;
  static ContentFile read(const std::string& path, const std::string& displayPath);
  // Any JSON document of the content folder; throws ContentError when unreadable or malformed.
  static Json readDocument(const std::string& path, const std::string& displayPath);

  const std::string& path() const { return path_; }
  const Json& document() const { return document_; }
  const std::vector<const Json*>& roots() const { return roots_; }

  // Every component type, setting, reference, call and asset must resolve. Throws ContentError.
  void check(const ComponentRegistry& registry, const Assets& assets) const;

  // Builds the objects under `parent` (hooks wait for the scene's build to end) and returns the
  // roots in file order.
  std::vector<Object*> build(Scene& scene, Node* parent) const;

  // The object path of an object's JSON (names from the file's root), for error lines.
  std::string objectPath(const Json& object) const;

 private:
  struct Entry {
    const Json* json;
    std::string path;
  };
  void index(const Json& object, const std::string& parentPath);
  void checkUnsetBounds(const ComponentType& type, const Json& entry,
                        const std::string& objectPath) const;
  Object& buildObject(const Json& object, Scene& scene, Node* parent,
                      std::map<std::string, Object*, std::less<>>& byId,
                      std::vector<std::pair<const Json*, Object*>>& built) const;

  std::string path_;
  Json document_;
  std::vector<const Json*> roots_;
  std::vector<Entry> entries_;                           // every object, file order
  std::map<std::string, const Json*, std::less<>> ids_;  // id -> object JSON
};

}  // namespace platform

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

 private:
  // The members an object may have, found in one pass over it; null where it has none.
  struct ObjectMembers {
    const Json* id = nullptr;
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* transform = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
  };
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  struct Entry {
    const Json* json;
    std::size_t parent;  // the entry of the object it sits in, kNoParent for a root
    ObjectMembers members;
  };
  // For each component type met, the fields whose default breaks their bound (as indices of the
  // schema's fields).
  using BrokenDefaults = std::map<const ComponentType*, std::vector<std::size_t>>;
  void index(const Json& object, std::size_t parent);
  // An object's path of names from the file's root, for error lines.
  std::string pathOf(std::size_t entry) const;
  void checkUnsetBounds(const ComponentType& type, const Json& entry, std::size_t object,
                        BrokenDefaults& broken) const;
  Object& buildObject(const ObjectMembers& members, Scene& scene, Node* parent,
                      std::map<std::string, Object*, std::less<>>& byId) const;

  std::string path_;
  Json document_;
  std::vector<const Json*> roots_;
  std::vector<Entry> entries_;                           // every object, file order
  std::map<std::string, const Json*, std::less<>> ids_;  // id -> object JSON
};

}  // namespace platform

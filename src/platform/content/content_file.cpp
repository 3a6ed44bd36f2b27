#include "platform/content/content_file.h"

#include <optional>

#include "platform/content/component_registry.h"
#include "platform/content/content_error.h"
#include "platform/content/content_tags.h"
#include "platform/content/file_bytes.h"
#include "platform/content/json_text.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

const char* const kObjectKeys[] = {"id",     "name",      "tag",        "layer",
                                   "active", "transform", "components", "children"};

bool isObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

// Ids of a file while it is only being checked: which exist, and what components they carry.
class CheckingIds : public IdResolver {
 public:
  explicit CheckingIds(const std::map<std::string, const Json*, std::less<>>& ids) : ids_(ids) {}
  bool has(std::string_view id) const override { return ids_.find(id) != ids_.end(); }
  bool hasComponent(std::string_view id, const ComponentType& type) const override {
    const auto it = ids_.find(id);
    if (it == ids_.end() || !it->second->contains("components")) return false;
    for (const Json& c : (*it->second)["components"])
      if (c.is_object() && c.contains("type") && c["type"] == type.name) return true;
    return false;
  }
  Object* object(std::string_view) const override { return nullptr; }

 private:
  const std::map<std::string, const Json*, std::less<>>& ids_;
};

class BuiltIds : public IdResolver {
 public:
  explicit BuiltIds(const std::map<std::string, Object*, std::less<>>& objects)
      : objects_(objects) {}
  bool has(std::string_view id) const override { return objects_.find(id) != objects_.end(); }
  bool hasComponent(std::string_view id, const ComponentType& type) const override {
    Object* o = object(id);
    if (!o) return false;
    for (const auto& c : o->components())
      if (&c->type() == &type) return true;
    return false;
  }
  Object* object(std::string_view id) const override {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
  }

 private:
  const std::map<std::string, Object*, std::less<>>& objects_;
};

}  // namespace

ContentFile ContentFile::read(const std::string& path, const std::string& displayPath) {
  return ContentFile(displayPath, readDocument(path, displayPath));
}

Json ContentFile::readDocument(const std::string& path, const std::string& displayPath) {
  std::string text, problem;
  if (!readFileBytes(path, kContentJsonLimits.maxBytes, text, problem))
    throw ContentError(displayPath, "", "", "cannot be read (" + problem + ")");
  std::optional<Json> document = readJsonText(text, kContentJsonLimits, problem);
  if (!document) throw ContentError(displayPath, "", "", problem);
  return std::move(*document);
}

ContentFile::ContentFile(std::string path, Json document)
    : path_(std::move(path)), document_(std::move(document)) {
  if (!document_.is_object() || !document_.contains("objects") || !document_["objects"].is_array())
    throw ContentError(path_, "", "objects", "expected a top-level {\"objects\": [...]}");
  for (const auto& [key, value] : document_.items())
    if (key != "objects") throw ContentError(path_, "", key, "unknown top-level member");
  for (const Json& object : document_["objects"]) {
    index(object, "");
    roots_.push_back(&object);
  }
}

void ContentFile::index(const Json& object, const std::string& parentPath) {
  if (!object.is_object()) throw ContentError(path_, parentPath, "", "expected an object");
  if (!object.contains("name") || !object["name"].is_string())
    throw ContentError(path_, parentPath, "name", "every object needs a name");
  const std::string path = parentPath.empty()
                               ? object["name"].get<std::string>()
                               : parentPath + "/" + object["name"].get<std::string>();
  for (const auto& [key, value] : object.items())
    if (!isObjectKey(key)) throw ContentError(path_, path, key, "unknown member of an object");
  if (object.contains("id")) {
    if (!object["id"].is_string()) throw ContentError(path_, path, "id", "expected a text");
    const std::string id = object["id"].get<std::string>();
    if (!ids_.emplace(id, &object).second)
      throw ContentError(path_, path, "id", "id \"" + id + "\" is used twice");
  }
  entries_.push_back({&object, path});
  if (object.contains("children")) {
    if (!object["children"].is_array())
      throw ContentError(path_, path, "children", "expected a list");
    for (const Json& child : object["children"]) index(child, path);
  }
}

std::string ContentFile::objectPath(const Json& object) const {
  for (const Entry& e : entries_)
    if (e.json == &object) return e.path;
  return {};
}

void ContentFile::check(const ComponentRegistry& registry, const Assets& assets) const {
  const CheckingIds ids(ids_);
  const ReadContext ctx{ids, assets, false};
  for (const Entry& e : entries_) {
    const Json& o = *e.json;
    std::string error;
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) throw ContentError(path_, e.path, "tag", "expected a text");
      if (!isContentTag(o["tag"].get_ref<const std::string&>()))
        throw ContentError(path_, e.path, "tag", "unknown tag " + describeJsonValue(o["tag"]));
    }
    if (o.contains("active") && !o["active"].is_boolean())
      throw ContentError(path_, e.path, "active", "expected true or false");
    if (o.contains("layer")) {
      int layer = 0;
      if (!FieldCodec<int>::read(o["layer"], layer, ctx, error) || layer < 0 || layer > 31)
        throw ContentError(path_, e.path, "layer", "expected an integer 0..31");
    }
    if (o.contains("transform")) {
      const Json& t = o["transform"];
      if (!t.is_object()) throw ContentError(path_, e.path, "transform", "expected an object");
      for (const auto& [key, value] : t.items()) {
        Vec3 v;
        if (key != "position" && key != "rotation" && key != "scale")
          throw ContentError(path_, e.path, "transform." + key, "unknown member");
        if (!FieldCodec<Vec3>::read(value, v, ctx, error))
          throw ContentError(path_, e.path, "transform." + key, error);
      }
    }
    if (!o.contains("components")) continue;
    if (!o["components"].is_array())
      throw ContentError(path_, e.path, "components", "expected a list");
    for (const Json& c : o["components"]) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw ContentError(path_, e.path, "components", "every component needs a \"type\"");
      const std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = registry.find(typeName);
      if (!type) throw ContentError(path_, e.path, typeName, "unknown component type");
      for (const auto& [key, value] : c.items()) {
        if (key == "type") continue;
        const SettingField* field = type->schema ? type->schema->field(key) : nullptr;
        if (!field || !field->authored)
          throw ContentError(path_, e.path, typeName + "." + key, "unknown setting");
        if (!field->check(value, ctx, error))
          throw ContentError(path_, e.path, typeName + "." + key, error);
      }
      if (type->schema) checkUnsetBounds(*type, c, e.path);
      if (type->schema)
        for (const EntryRule& rule : type->schema->rules)
          if (!rule.holds(c))
            throw ContentError(path_, e.path, typeName + "." + rule.field, rule.problem);
    }
  }
}

// A bounded setting the entry leaves out takes the type's default, which must keep the bound too.
void ContentFile::checkUnsetBounds(const ComponentType& type, const Json& entry,
                                   const std::string& objectPath) const {
  std::unique_ptr<Component> fresh;
  for (const SettingField& field : type.schema->fields) {
    if (!field.withinBound || entry.contains(field.name)) continue;
    if (!fresh) fresh = type.create();
    if (!field.withinBound(*fresh))
      throw ContentError(path_, objectPath, type.name + "." + field.name,
                         "not set, and it " + field.boundRule + " (its default is " +
                             describeJsonValue(field.write(*fresh)) + ")");
  }
}

Object& ContentFile::buildObject(const Json& json, Scene& scene, Node* parent,
                                 std::map<std::string, Object*, std::less<>>& byId,
                                 std::vector<std::pair<const Json*, Object*>>& built) const {
  Object& object = scene.createObject(json["name"].get<std::string>(), parent);
  if (json.contains("id")) {
    object.setContentId(json["id"].get<std::string>());
    byId[object.contentId()] = &object;
  }
  if (json.contains("tag")) object.setTag(json["tag"].get<std::string>());
  if (json.contains("layer")) object.setLayer(json["layer"].get<int>());
  if (json.contains("transform")) {
    const Json& t = json["transform"];
    auto vec = [](const Json& a) {
      return Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    };
    if (t.contains("position")) object.node().setLocalPosition(vec(t["position"]));
    if (t.contains("rotation")) object.node().setLocalRotation(eulerDegrees(vec(t["rotation"])));
    if (t.contains("scale")) object.node().setLocalScale(vec(t["scale"]));
  }
  if (json.contains("active") && !json["active"].get<bool>()) object.setActive(false);
  if (json.contains("components"))
    for (const Json& c : json["components"]) {
      const ComponentType* type = componentRegistry().find(c["type"].get<std::string>());
      std::unique_ptr<Component> component = type->create();
      component->bindType(*type);
      object.adoptComponent(std::move(component));
    }
  built.emplace_back(&json, &object);
  if (json.contains("children"))
    for (const Json& child : json["children"])
      buildObject(child, scene, &object.node(), byId, built);
  return object;
}

std::vector<Object*> ContentFile::build(Scene& scene, Node* parent) const {
  std::map<std::string, Object*, std::less<>> byId;
  std::vector<std::pair<const Json*, Object*>> built;
  std::vector<Object*> roots;
  scene.beginBuild();
  for (const Json* root : roots_) roots.push_back(&buildObject(*root, scene, parent, byId, built));
  // Settings go in once every object exists, so references resolve in either direction.
  const BuiltIds ids(byId);
  const ReadContext ctx{ids, assets(), true};
  for (const auto& [json, object] : built) {
    if (!json->contains("components")) continue;
    size_t index = 0;
    for (const Json& c : (*json)["components"]) {
      Component& component = *object->components()[index++];
      for (const auto& [key, value] : c.items()) {
        if (key == "type") continue;
        std::string error;
        if (!component.type().schema->field(key)->read(value, component, ctx, error))
          throw ContentError(path_, objectPath(*json), component.type().name + "." + key, error);
      }
    }
  }
  scene.endBuild();
  return roots;
}

}  // namespace platform

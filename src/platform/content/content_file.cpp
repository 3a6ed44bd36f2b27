/*
 * Turns a JSON document of objects into scene objects in separate stages. The constructor walks
 * the object tree once and flattens it into entries_, parents before children, each entry pointing
 * into the held document. check() goes over that list and throws at the first problem, without
 * touching a scene. build() goes over the same list, first making the objects with their
 * components and then filling in the settings. It relies on check() having passed and does not
 * repeat its tests, so calling it on unchecked content can dereference null.
 */
#include "platform/content/content_file.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/content/component_registry.h"
#include "platform/content/content_error.h"
#include "platform/content/content_tags.h"
#include "platform/content/file_bytes.h"
#include "platform/content/json_text.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Ids of a file while it is only being checked: which exist, and what components they carry.
class CheckingIds : public IdResolver {
 public:
  // Keeps a reference to the map, so the map must outlive this object.
  explicit CheckingIds(const std::map<std::string, const Json*, std::less<>>& ids) : ids_(ids) {}
  bool has(std::string_view id) const override { return ids_.find(id) != ids_.end(); }
  bool hasComponent(std::string_view id, const ComponentType& type) const override {
    const auto it = ids_.find(id);
    if (it == ids_.end() || !it->second->contains("components")) return false;
    // A reference may name an object further down the file that check() has not reached yet, so
    // the shape of its component entries is tested here.
    for (const Json& c : (*it->second)["components"])
      if (c.is_object() && c.contains("type") && c["type"] == type.name) return true;
    return false;
  }
  // Nothing is built during a check, so there is no object to give; only existence and component
  // types can be asked for.
  Object* object(std::string_view) const override { return nullptr; }

 private:
  const std::map<std::string, const Json*, std::less<>>& ids_;
};

// Answers from the objects of a single build, so when a template is built twice, each instance's
// references lead to its own objects.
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

// The file is opened by path, while error lines and path() use displayPath.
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

// Checks only the structure that indexing needs; tags, layers, transforms and components wait for
// check().
ContentFile::ContentFile(std::string path, Json document)
    : path_(std::move(path)), document_(std::move(document)) {
  if (!document_.is_object() || !document_.contains("objects") || !document_["objects"].is_array())
    throw ContentError(path_, "", "objects", "expected a top-level {\"objects\": [...]}");
  for (const auto& [key, value] : document_.items())
    if (key != "objects") throw ContentError(path_, "", key, "unknown top-level member");
  for (const Json& object : document_["objects"]) {
    index(object, kNoParent);
    roots_.push_back(&object);
  }
}

// Adds the object and then its children, so a parent's index is always lower than its child's. A
// root A with children B and C, followed by a root D, gives entries 0 to 3 with parents none, 0,
// 0, none.
void ContentFile::index(const Json& object, std::size_t parent) {
  if (!object.is_object()) throw ContentError(path_, pathOf(parent), "", "expected an object");
  Entry entry{&object, parent, {}};
  ObjectMembers& m = entry.members;
  // The slots point into the local entry, so the pass over the members must finish before the
  // entry is copied into entries_.
  const std::pair<std::string_view, const Json**> slots[] = {
      {"id", &m.id},         {"name", &m.name},
      {"tag", &m.tag},       {"layer", &m.layer},
      {"active", &m.active}, {"transform", &m.transform},
      {"components", &m.components}, {"children", &m.children}};
  // Kept until the pass is over, because the error line needs this object's name, which may come
  // after the unknown member.
  const std::string* unknown = nullptr;
  for (const auto& member : object.get_ref<const Json::object_t&>()) {
    const auto slot = std::find_if(std::begin(slots), std::end(slots),
                                   [&](const auto& s) { return s.first == member.first; });
    if (slot != std::end(slots))
      *slot->second = &member.second;
    else if (!unknown)
      unknown = &member.first;
  }
  // Tested before the entry is stored: pathOf() reads the name of each entry on its way without a
  // test. The object has no path of its own yet, so the error names its parent.
  if (!m.name || !m.name->is_string())
    throw ContentError(path_, pathOf(parent), "name", "every object needs a name");
  // An index rather than a reference, since adding the children can move the storage of entries_.
  const std::size_t self = entries_.size();
  entries_.push_back(entry);
  if (unknown) throw ContentError(path_, pathOf(self), *unknown, "unknown member of an object");
  if (m.id) {
    if (!m.id->is_string()) throw ContentError(path_, pathOf(self), "id", "expected a text");
    const std::string& id = m.id->get_ref<const std::string&>();
    // emplace leaves an existing id in place and reports it, which makes ids unique across the
    // whole file, not just among siblings.
    if (!ids_.emplace(id, &object).second)
      throw ContentError(path_, pathOf(self), "id", "id \"" + id + "\" is used twice");
  }
  if (m.children) {
    if (!m.children->is_array())
      throw ContentError(path_, pathOf(self), "children", "expected a list");
    for (const Json& child : *m.children) index(child, self);
  }
}

// Joins the names from the root down, such as Player/Arm/Hand. For kNoParent it is empty, and
// ContentError then leaves the object out of its line.
std::string ContentFile::pathOf(std::size_t entry) const {
  if (entry == kNoParent) return {};
  const Entry& e = entries_[entry];
  const std::string& name = e.members.name->get_ref<const std::string&>();
  return e.parent == kNoParent ? name : pathOf(e.parent) + "/" + name;
}

void ContentFile::check(const ComponentRegistry& registry, const Assets& assets) const {
  const CheckingIds ids(ids_);
  const ReadContext ctx{ids, assets, false};
  // Shared by all entries of this call, so the defaults of a type are examined once.
  BrokenDefaults brokenDefaults;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ObjectMembers& o = entries_[i].members;
    std::string error;
    if (o.tag) {
      if (!o.tag->is_string()) throw ContentError(path_, pathOf(i), "tag", "expected a text");
      if (!isContentTag(o.tag->get_ref<const std::string&>()))
        throw ContentError(path_, pathOf(i), "tag", "unknown tag " + describeJsonValue(*o.tag));
    }
    if (o.active && !o.active->is_boolean())
      throw ContentError(path_, pathOf(i), "active", "expected true or false");
    if (o.layer) {
      int layer = 0;
      // buildObject() later takes the layer with a plain get<int>, relying on this test.
      if (!FieldCodec<int>::read(*o.layer, layer, ctx, error) || layer < 0 || layer > 31)
        throw ContentError(path_, pathOf(i), "layer", "expected an integer 0..31");
    }
    if (o.transform) {
      const Json& t = *o.transform;
      if (!t.is_object()) throw ContentError(path_, pathOf(i), "transform", "expected an object");
      for (const auto& [key, value] : t.items()) {
        Vec3 v;
        if (key != "position" && key != "rotation" && key != "scale")
          throw ContentError(path_, pathOf(i), "transform." + key, "unknown member");
        // buildObject() takes three numbers from this value with no test of its own, so this read
        // has to refuse anything else.
        if (!FieldCodec<Vec3>::read(value, v, ctx, error))
          throw ContentError(path_, pathOf(i), "transform." + key, error);
      }
    }
    if (!o.components) continue;
    if (!o.components->is_array())
      throw ContentError(path_, pathOf(i), "components", "expected a list");
    for (const Json& c : *o.components) {
      // On a JSON value that is not an object, find gives end(), so it may run before the
      // is_object test.
      const auto typeMember = c.find("type");
      if (!c.is_object() || typeMember == c.end() || !typeMember->is_string())
        throw ContentError(path_, pathOf(i), "components", "every component needs a \"type\"");
      const std::string& typeName = typeMember->get_ref<const std::string&>();
      const ComponentType* type = registry.find(typeName);
      if (!type) throw ContentError(path_, pathOf(i), typeName, "unknown component type");
      for (const auto& [key, value] : c.get_ref<const Json::object_t&>()) {
        if (key == "type") continue;
        // A type without a schema has no settings, so any member besides "type" is refused. This
        // is also what lets build() use the schema and field without null tests.
        const SettingField* field = type->schema ? type->schema->field(key) : nullptr;
        if (!field || !field->authored)
          throw ContentError(path_, pathOf(i), typeName + "." + key, "unknown setting");
        if (!field->check(value, ctx, error))
          throw ContentError(path_, pathOf(i), typeName + "." + key, error);
      }
      // Runs after the settings that are present have passed one by one. The rules below come
      // last, as they judge the entry as a whole.
      if (type->schema) checkUnsetBounds(*type, c, i, brokenDefaults);
      if (type->schema)
        for (const EntryRule& rule : type->schema->rules)
          if (!rule.holds(c))
            throw ContentError(path_, pathOf(i), typeName + "." + rule.field, rule.problem);
    }
  }
}

// A bounded setting the entry leaves out takes the type's default, which must keep the bound too.
// Every entry of a type has the same defaults: they are made and held to the bounds once a check.
void ContentFile::checkUnsetBounds(const ComponentType& type, const Json& entry, std::size_t object,
                                   BrokenDefaults& broken) const {
  const std::vector<SettingField>& fields = type.schema->fields;
  auto known = broken.find(&type);
  if (known == broken.end()) {
    std::vector<std::size_t> breaking;
    std::unique_ptr<Component> fresh;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (!fields[f].bound) continue;
      // Made only at the first bounded field, so a type without bounds creates no component here.
      if (!fresh) fresh = type.create();
      if (!fields[f].withinBound(*fresh)) breaking.push_back(f);
    }
    // An empty list is stored too, and marks the type as examined.
    known = broken.emplace(&type, std::move(breaking)).first;
  }
  // If only the default of field 3 breaks its bound, the list is {3}: an entry that sets field 3
  // passes, and one that leaves it out throws.
  for (const std::size_t f : known->second) {
    const SettingField& field = fields[f];
    if (entry.contains(field.name)) continue;
    throw ContentError(path_, pathOf(object), type.name + "." + field.name,
                       "not set, and it " + field.boundRule + " (its default is " +
                           describeJsonValue(field.write(*type.create())) + ")");
  }
}

// Makes one object with its components still at their defaults; build() fills in the settings
// later. An object with an id is also entered in byId, which is how references find it.
Object& ContentFile::buildObject(const ObjectMembers& members, Scene& scene, Node* parent,
                                 std::map<std::string, Object*, std::less<>>& byId) const {
  Object& object = scene.createObject(members.name->get<std::string>(), parent);
  if (members.id) {
    object.setContentId(members.id->get<std::string>());
    byId[object.contentId()] = &object;
  }
  if (members.tag) object.setTag(members.tag->get<std::string>());
  if (members.layer) object.setLayer(members.layer->get<int>());
  if (members.transform) {
    const Json& t = *members.transform;
    auto vec = [](const Json& a) {
      return Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    };
    if (t.contains("position")) object.node().setLocalPosition(vec(t["position"]));
    if (t.contains("rotation")) object.node().setLocalRotation(eulerDegrees(vec(t["rotation"])));
    if (t.contains("scale")) object.node().setLocalScale(vec(t["scale"]));
  }
  // Only false needs action; a missing member and true both leave the object as it was created.
  if (members.active && !members.active->get<bool>()) object.setActive(false);
  if (members.components)
    for (const Json& c : *members.components) {
      // Looks in the program's registry and does not test the result, so check() must have been
      // run against that same registry.
      const ComponentType* type =
          componentRegistry().find(c["type"].get_ref<const std::string&>());
      std::unique_ptr<Component> component = type->create();
      // Bound before the object takes it over, because build() and BuiltIds ask the component for
      // its type.
      component->bindType(*type);
      object.adoptComponent(std::move(component));
    }
  return object;
}

// Objects, then settings, then the end of the scene's build: each step needs the one before it to
// be complete.
std::vector<Object*> ContentFile::build(Scene& scene, Node* parent) const {
  std::map<std::string, Object*, std::less<>> byId;
  std::vector<Object*> made, roots;
  // made runs parallel to entries_: made[i] is the object built from entries_[i].
  made.reserve(entries_.size());
  scene.beginBuild();
  // In file order, each object after the one it sits in.
  for (const Entry& e : entries_) {
    // The parent's lower index means it is already in made. Roots go under the caller's parent,
    // which may be null.
    Node* under = e.parent == kNoParent ? parent : &made[e.parent]->node();
    made.push_back(&buildObject(e.members, scene, under, byId));
    if (e.parent == kNoParent) roots.push_back(made.back());
  }
  // Settings go in once every object exists, so references resolve in either direction.
  const BuiltIds ids(byId);
  // Asset names resolve against the program's assets(), so the assets the file was checked with
  // must be in place there by now.
  const ReadContext ctx{ids, assets(), true};
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].members.components) continue;
    // buildObject() adopted one component for each entry in list order, so counting along pairs
    // each entry with its component.
    size_t index = 0;
    for (const Json& c : *entries_[i].members.components) {
      Component& component = *made[i]->components()[index++];
      for (const auto& [key, value] : c.get_ref<const Json::object_t&>()) {
        if (key == "type") continue;
        std::string error;
        // A value that passed check() can still fail here, where references are resolved to real
        // objects.
        if (!component.type().schema->field(key)->read(value, component, ctx, error))
          throw ContentError(path_, pathOf(i), component.type().name + "." + key, error);
      }
    }
  }
  // Ended only after the settings are in, so the hooks that wait for it find fields and references
  // filled.
  scene.endBuild();
  return roots;
}

}  // namespace platform

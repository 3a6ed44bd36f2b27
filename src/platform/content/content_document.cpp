/*
 * Edits the JSON of a content file in place and writes it back in one canonical layout. The find
 * methods return pointers into the held document, the store methods change values there, and
 * save() writes the result of text(). To decide whether a stored value still matches the live one,
 * it is read through the field's own reader, with references looked up in the live scene by
 * SceneIds. Pointers from the find methods last only while the document lives and the JSON around
 * them is not restructured.
 */
#include "platform/content/content_document.h"

#include <fstream>
#include <functional>

#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/content/control_binding.h"
#include "platform/content/json_text.h"
#include "platform/content/schema.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Depth first, the object before its children, so the first match in file order wins.
Json* findIn(Json& object, std::string_view id) {
  if (!object.is_object()) return nullptr;
  // contains() comes first because operator[] on a mutable object would insert a null "id".
  if (object.contains("id") && object["id"] == id) return &object;
  if (object.contains("children"))
    for (Json& child : object["children"])
      if (Json* found = findIn(child, id)) return found;
  return nullptr;
}

// Stored references read back against the component's scene, so a stored reference (or a call
// through one) compares equal to the live one it names. The component's own tree comes first:
// template instances repeat their ids.
class SceneIds : public IdResolver {
 public:
  explicit SceneIds(const Object& near) : near_(near) {}
  bool has(std::string_view id) const override { return object(id) != nullptr; }
  bool hasComponent(std::string_view id, const ComponentType& type) const override {
    const Object* o = object(id);
    return o && findComponentOfType(*o, type);
  }
  Object* object(std::string_view id) const override {
    Object* found = nullptr;
    // The visit carries on after a hit, so testing found keeps the first match.
    auto look = [&](Object& o) {
      if (!found && o.contentId() == id) found = &o;
    };
    // Climbs to the topmost parent, so ancestors and siblings are found as well as descendants.
    Node* root = &const_cast<Object&>(near_).node();
    while (root->parent()) root = root->parent();
    forEachInSubtree(*root, look);
    if (!found) near_.scene().forEachObject(look);
    return found;
  }

 private:
  const Object& near_;
};

bool isScalar(const Json& j) { return !j.is_array() && !j.is_object(); }

// Appends the value where out now ends. The indent is that of the line the value starts on:
// members go two spaces deeper and the closing bracket returns to it.
void format(const Json& value, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      // Dumping the key as JSON gives it its quotes and escapes.
      out += pad + Json(key).dump() + ": ";
      format(member, indent + 2, out);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
  } else if (value.is_array()) {
    bool scalars = true;
    // One nested list or object puts every item on its own line: [1, 2] stays on one line, while
    // [1, [2]] is split and only the inner [2] stays whole.
    for (const Json& item : value) scalars = scalars && isScalar(item);
    if (value.empty() || scalars) {
      out += "[";
      for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < value.size(); ++i) {
      out += (i ? ",\n" : "") + pad;
      format(value[i], indent + 2, out);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
  } else {
    out += value.dump();
  }
}

}  // namespace

std::string formatContent(const Json& value) {
  std::string out;
  format(value, 0, out);
  return out + "\n";
}

ContentDocument ContentDocument::open(const std::string& path) {
  return ContentDocument(ContentFile::readDocument(path, path), path);
}

Json* ContentDocument::findObject(std::string_view id) {
  if (!document_.contains("objects")) return nullptr;
  for (Json& root : document_["objects"])
    if (Json* found = findIn(root, id)) return found;
  return nullptr;
}

Json* ContentDocument::findComponent(std::string_view objectId, std::string_view typeName) {
  Json* object = findObject(objectId);
  if (!object || !object->contains("components")) return nullptr;
  for (Json& c : (*object)["components"])
    if (c.contains("type") && c["type"] == typeName) return &c;
  return nullptr;
}

bool ContentDocument::storeSettings(const Component& component) {
  const ComponentType& type = component.type();
  Json* entry = findComponent(component.object().contentId(), type.name);
  if (!entry || !type.schema) return false;
  // Supplies the defaults to compare with. For a type without create there are none, and each
  // authored setting the entry lacks is added.
  std::unique_ptr<Component> fresh = type.create ? type.create() : nullptr;
  for (const SettingField& field : type.schema->fields) {
    // Settings that are not authored are skipped, since ContentFile::check() refuses them in a
    // file.
    if (!field.authored) continue;
    const Json current = field.write(component);
    if (entry->contains(field.name)) {
      // Compare canonical forms, so 1 and 1.0 or an enum's number and name count as equal.
      Json& stored = (*entry)[field.name];
      std::unique_ptr<Component> probe = type.create ? type.create() : nullptr;
      const SceneIds ids(component.object());
      std::string error;
      const bool readable =
          probe && field.read(stored, *probe, ReadContext{ids, assets(), true}, error);
      // A stored value that no longer reads, or that has no probe to be read into, counts as
      // different and is replaced.
      if (!readable || field.write(*probe) != current) stored = current;
    } else if (!fresh || field.write(*fresh) != current) {
      (*entry)[field.name] = current;
    }
  }
  // True says the entry was found, not that anything in it changed.
  return true;
}

void ContentDocument::storeLocalPosition(Json& objectEntry, const Node& node) {
  const Vec3 position = node.localPosition();
  if (!objectEntry.contains("transform")) {
    // Where content puts it: before the components and children.
    Json reordered = Json::object();
    // Assigning a new member would put it last, so the entry is rebuilt: id, name, components
    // becomes id, name, transform, components. References to the entry's own members taken before
    // this are no longer valid.
    for (auto& [key, value] : objectEntry.items()) {
      if ((key == "components" || key == "children") && !reordered.contains("transform"))
        reordered["transform"] = Json::object();
      reordered[key] = std::move(value);
    }
    // With neither components nor children, the transform goes last.
    if (!reordered.contains("transform")) reordered["transform"] = Json::object();
    objectEntry = std::move(reordered);
  }
  Json& transform = objectEntry["transform"];
  if (transform.contains("position")) {
    Vec3 stored;
    std::string error;
    const SceneIds ids(node.object());
    if (FieldCodec<Vec3>::read(transform["position"], stored, ReadContext{ids, assets(), true},
                               error) &&
        stored == position)
      return;
  }
  // Reached when the position is missing, unreadable or different; rotation and scale are left
  // alone.
  transform["position"] = FieldCodec<Vec3>::write(position);
}

std::string ContentDocument::text() const { return formatContent(document_); }

bool ContentDocument::save(std::string& problem) const {
  // What the game would refuse to read is never written: the file stays as it was.
  const std::string written = text();
  // This test must come before the stream is opened, because opening with trunc empties the file
  // at once.
  if (written.size() > kContentJsonLimits.maxBytes) {
    problem = "laid out canonically it would be " + std::to_string(written.size()) +
              " bytes, larger than the " + std::to_string(kContentJsonLimits.maxBytes) +
              " the game reads; nothing was written";
    return false;
  }
  std::ofstream out(path_, std::ios::trunc);
  out << written;
  // Flushing here brings out a failed open or write while it can still be reported; left to the
  // destructor, the error would be lost.
  if (!out.flush()) {
    problem = "cannot be written";
    return false;
  }
  return true;
}

}  // namespace platform

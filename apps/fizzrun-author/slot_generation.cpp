/*
 * Orders and names the slots of every slot container in a content document and lists their ids in
 * the PlayerBehavior that the container's generator refers to. generateSlots first collects the
 * containers with their world matrices and all ids in the file, then handles the containers in
 * turn: it finds the player, has orderSlots rebuild the children, and stores the returned ids as
 * playerSlots. The set of ids is shared by all containers, so a new id cannot repeat one used
 * elsewhere in the file. Changes are made to the document in memory; saving is left to the caller.
 */
#include "slot_generation.h"

#include <algorithm>
#include <set>
#include <vector>

#include "data/tags.h"
#include "platform/content/content_error.h"
#include "platform/content/json_text.h"
#include "platform/core/math.h"

namespace fizzrun {
namespace {

using platform::ContentError;
using platform::Json;
using platform::Mat4;
using platform::Vec3;

// One bad element rejects the whole vector: the fallback is returned, never a mix of read and
// default numbers.
Vec3 vectorOf(const Json& transform, const char* key, Vec3 fallback) {
  if (!transform.is_object() || !transform.contains(key)) return fallback;
  const Json& v = transform[key];
  if (!v.is_array() || v.size() != 3) return fallback;
  Vec3 out;
  for (int i = 0; i < 3; ++i)
    if (!platform::jsonToFloat(v[static_cast<std::size_t>(i)], out[i])) return fallback;
  return out;
}

// The object's pose relative to its parent, composed as the scene composes nodes.
Mat4 localMatrix(const Json& object) {
  const Json transform = object.contains("transform") ? object["transform"] : Json::object();
  const Vec3 p = vectorOf(transform, "position", Vec3(0.0f));
  const platform::Quat q = platform::eulerDegrees(vectorOf(transform, "rotation", Vec3(0.0f)));
  const Vec3 s = vectorOf(transform, "scale", Vec3(1.0f));
  const glm::mat3 r = glm::mat3_cast(q);
  // Each rotation column is multiplied by its axis's scale and the position fills the fourth
  // column, so a point is scaled first, then rotated, then moved.
  return Mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
              glm::vec4(p, 1.0f));
}

// Returns the first component of that type, or null. The type is compared letter for letter, so
// the spelling passed in must be the one the content uses.
const Json* componentOf(const Json& object, std::string_view type) {
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  for (const Json& c : object["components"])
    if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
  return nullptr;
}
Json* componentOf(Json& object, std::string_view type) {
  // Casting const away is allowed because the object came in as non-const; the search itself is
  // written only once.
  return const_cast<Json*>(componentOf(static_cast<const Json&>(object), type));
}

void collectIds(const Json& object, std::set<std::string>& ids) {
  if (object.contains("id") && object["id"].is_string())
    ids.insert(object["id"].get<std::string>());
  if (object.contains("children"))
    for (const Json& child : object["children"]) collectIds(child, ids);
}

// A container found in the document: `object` points into the JSON itself, `path` serves error
// messages, and `world` places its slots.
struct Container {
  Json* object;
  std::string path;
  Mat4 world;
};

void findContainers(Json& object, const Mat4& parentWorld, const std::string& parentPath,
                    std::vector<Container>& out) {
  if (!object.is_object()) return;
  const std::string name = object.contains("name") && object["name"].is_string()
                               ? object["name"].get<std::string>()
                               : std::string();
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // The parent's matrix goes on the left, so the child's pose is taken within the parent's frame;
  // top-level objects start from the identity.
  const Mat4 world = parentWorld * localMatrix(object);
  if (componentOf(object, "slotgenertator")) out.push_back({&object, path, world});
  if (object.contains("children") && object["children"].is_array())
    for (Json& child : object["children"]) findContainers(child, world, path, out);
}

// The ordered children and the ids they go by.
std::vector<std::string> orderSlots(Container& container, std::set<std::string>& ids,
                                    const std::string& shownPath) {
  Json& children = (*container.object)["children"];
  // Missing children read as null here and are refused just like an empty list.
  if (!children.is_array() || children.empty())
    throw ContentError(shownPath, container.path, "children", "a slot container needs slots");
  // The fourth column of a world matrix is the object's position.
  const Vec3 centre(container.world[3]);
  struct Slot {
    Json json;
    float distance;
    float height;
  };
  // A slot is an object whose id, if it has one, is a text: anything else in the list is named
  // before the file is touched.
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Json& child = children[i];
    const std::string field = "children[" + std::to_string(i) + "]";
    if (!child.is_object())
      throw ContentError(shownPath, container.path, field,
                         "a slot is an object, got " + platform::describeJsonValue(child));
    if (child.contains("id") && !child["id"].is_string())
      throw ContentError(shownPath, container.path, field + ".id",
                         "expected a text, got " + platform::describeJsonValue(child["id"]));
  }
  std::vector<Slot> slots;
  for (const Json& child : children) {
    // Slots are measured in world space, so rotation and scale of the container and its parents
    // count towards distance and height.
    const Vec3 at((container.world * localMatrix(child))[3]);
    // Height is the absolute difference in y, so a slot one unit below the centre ranks with one a
    // unit above it.
    slots.push_back({child, platform::distance(centre, at), std::abs(centre.y - at.y)});
  }
  // Distance first, then a stable sort by height: height is the main key, distance the tie-break
  // and child order the last one.
  std::stable_sort(slots.begin(), slots.end(),
                   [](const Slot& a, const Slot& b) { return a.distance < b.distance; });
  // The sort must be stable to keep the distance order among equal heights. With the centre at the
  // origin and slots A (2,0,0), B (1,0,0) and C (0,1,0), the first sort gives B, C, A and this one
  // B, A, C, so B becomes slot0.
  std::stable_sort(slots.begin(), slots.end(),
                   [](const Slot& a, const Slot& b) { return a.height < b.height; });
  std::vector<std::string> order;
  Json ordered = Json::array();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Json& slot = slots[i].json;
    const std::string name = "slot" + std::to_string(i);
    // Name and tag are overwritten on every run to match the new order, while an existing id is
    // kept, so references to the slot by id still hold.
    slot["name"] = name;
    slot["tag"] = tags::Free;
    if (!slot.contains("id")) {
      std::string id = name;
      // Tries slot0, then slot0_2, slot0_3 and so on until an id is free. Inserting it at once
      // keeps later slots and containers from taking it.
      for (int n = 2; ids.count(id); ++n) id = name + "_" + std::to_string(n);
      ids.insert(id);
      // The id leads the object's members, as in every content file.
      Json withId = Json::object();
      withId["id"] = id;
      for (auto it = slot.begin(); it != slot.end(); ++it) withId[it.key()] = it.value();
      slot = std::move(withId);
    }
    order.push_back(slot["id"].get<std::string>());
    ordered.push_back(std::move(slot));
  }
  children = std::move(ordered);
  return order;
}

}  // namespace

// Throws ContentError on content it cannot use. Containers handled before the throw have by then
// been changed in memory.
SlotGeneration generateSlots(platform::ContentDocument& document, const std::string& shownPath) {
  Json& root = document.document();
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
    throw ContentError(shownPath, "", "objects", "expected a top-level {\"objects\": [...]}");
  std::vector<Container> containers;
  for (Json& object : root["objects"]) findContainers(object, Mat4(1.0f), "", containers);
  // Ids are gathered from the whole file before any is made, not only from the containers.
  std::set<std::string> ids;
  for (const Json& object : root["objects"]) collectIds(object, ids);

  SlotGeneration made;
  for (Container& container : containers) {
    const Json& generator = *componentOf(*container.object, "slotgenertator");
    const Json* playerId = generator.contains("player") ? &generator["player"] : nullptr;
    Json* player = playerId && playerId->is_string()
                       ? document.findObject(playerId->get<std::string>())
                       : nullptr;
    Json* behavior = player ? componentOf(*player, "PlayerBehavior") : nullptr;
    // Reached alike when the player setting is missing or not text, when no object has that id,
    // and when the object lacks a PlayerBehavior. The check comes before orderSlots, so this
    // container's slots are still as they were.
    if (!behavior)
      throw ContentError(shownPath, container.path, "slotgenertator.player",
                         "names no object with a PlayerBehavior in this file");
    const std::vector<std::string> order = orderSlots(container, ids, shownPath);
    Json list = Json::array();
    // The list replaces any earlier playerSlots and follows the sorted order, so its first entry
    // is the id of slot0.
    for (const std::string& id : order) list.push_back(id);
    (*behavior)["playerSlots"] = std::move(list);
    ++made.containers;
    made.slots += static_cast<int>(order.size());
  }
  return made;
}

}  // namespace fizzrun

/*
 * Turns a call written in JSON into a binding that can be invoked, and back. Reading resolves
 * names in sequence: the target id, the component type, the operation in that type's schema, then
 * the argument, whose form depends on the operation. The same read serves checking and building,
 * but only building fills in the target. Invoking then needs no lookup by name.
 */
#include "platform/content/control_binding.h"

#include "platform/content/component_registry.h"

namespace platform {

Component* findComponentOfType(const Object& object, const ComponentType& type) {
  // Types match by the address of their descriptor, not by name; with several matches the first in
  // component order wins.
  for (const auto& c : object.components())
    if (&c->type() == &type) return c.get();
  return nullptr;
}

void ControlBinding::invoke() const {
  Component* c = target.get();
  if (c && operation) operation->invoke(*c, argument);
}

void invokeAll(const std::vector<ControlBinding>& bindings) {
  for (const ControlBinding& b : bindings) b.invoke();
}

bool FieldCodec<ControlBinding>::read(const Json& j, ControlBinding& out, const ReadContext& ctx,
                                      std::string& error) {
  if (!j.is_object()) return codec_detail::fail(error, "a call {target, component, operation}", j);
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "operation" && key != "argument") {
      error = "unknown member \"" + key + "\" of a call";
      return false;
    }
  // Presence is tested first because indexing a const JSON object with a missing key is undefined.
  if (!j.contains("target") || !j.contains("component") || !j.contains("operation") ||
      !j["component"].is_string() || !j["operation"].is_string())
    return codec_detail::fail(error, "a call {target, component, operation}", j);
  std::string id;
  if (!codec_detail::readId(j["target"], id, ctx, error)) return false;
  if (id.empty()) {
    error = "a call needs a target";
    return false;
  }
  const std::string typeName = j["component"].get<std::string>();
  const ComponentType* type = componentRegistry().find(typeName);
  if (!type) {
    error = "unknown component type \"" + typeName + "\" in a call";
    return false;
  }
  // Answered by id alone, so a missing component is already reported while checking, before any
  // object exists.
  if (!ctx.ids.hasComponent(id, *type)) {
    error = "object \"" + id + "\" has no " + typeName + " component";
    return false;
  }
  const std::string opName = j["operation"].get<std::string>();
  const Operation* op = type->schema ? type->schema->operation(opName) : nullptr;
  if (!op) {
    error = "unknown operation " + typeName + "." + opName;
    return false;
  }
  Argument argument;
  if (!argumentFromJson(*op, j.contains("argument") ? j["argument"] : Json(nullptr), ctx, argument,
                        error)) {
    error = typeName + "." + opName + ": " + error;
    return false;
  }
  // Written only after every check has passed, so a failed read leaves the binding as it was.
  out.type = type;
  out.operation = op;
  out.argument = std::move(argument);
  // Cleared first so that a reused binding can't keep an earlier target; while checking it stays
  // null, and invoke does nothing.
  out.target = nullptr;
  if (ctx.building)
    if (Object* o = ctx.ids.object(id)) out.target = findComponentOfType(*o, *type);
  return true;
}

Json FieldCodec<ControlBinding>::write(const ControlBinding& b) {
  Json j = Json::object();
  const Component* c = b.target.get();
  j["target"] = codec_detail::writeId(c ? &c->object() : nullptr);
  j["component"] = b.type ? b.type->name : std::string();
  j["operation"] = b.operation ? b.operation->name : std::string();
  if (b.operation && b.operation->argument != ArgumentKind::None) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
          } else if constexpr (std::is_same_v<V, int>) {
            // Enum arguments are held as int. With three names, 1 is written as the second name,
            // while 3 is written as a number; -1 also becomes a number, since the cast makes it
            // huge.
            if (b.operation->argument == ArgumentKind::Enum &&
                static_cast<size_t>(v) < b.operation->enumNames.size())
              j["argument"] = std::string(b.operation->enumNames[static_cast<size_t>(v)]);
            else
              j["argument"] = v;
          } else if constexpr (std::is_same_v<V, float>) {
            j["argument"] = floatToJson(v);
          } else if constexpr (std::is_same_v<V, Vec3>) {
            j["argument"] = FieldCodec<Vec3>::write(v);
          } else if constexpr (std::is_same_v<V, ObjectRef>) {
            j["argument"] = codec_detail::writeId(v.get());
          } else {
            j["argument"] = v;
          }
        },
        b.argument);
  }
  return j;
}

}  // namespace platform

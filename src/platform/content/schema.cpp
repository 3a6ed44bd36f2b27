/*
 * Keeps the table of operations a component offers and turns outside input into the argument one
 * of them takes. Describing a type fills the table through addOperation; later a JSON value or a
 * script word becomes an Argument, which Operation::invoke hands to the stored method. The variant
 * alternative chosen here must be the one the method's parameter type asks for, since the call
 * unpacks it with std::get, which throws on any other. Enums travel as int indexes. A refused
 * input leaves `out` as it was.
 */
#include "platform/content/schema.h"

#include <cstring>
#include <stdexcept>

#include "platform/core/text_parse.h"
#include "platform/scene/scene.h"

namespace platform {

// Callers look the name up before appending, so a duplicate throws with the list unchanged. Fields
// and operations are each checked against their own list only, so a setting and an operation may
// share a name.
void refuseDescribedTwice(std::string_view name, bool described) {
  if (described) throw std::logic_error("\"" + std::string(name) + "\" is described twice");
}

// Pairs with the extern template in the header: without this line the list's out-of-line members
// would have no definition to link to.
template struct FieldList<Component>;

const Operation* ComponentSchema::operation(std::string_view name) const {
  // The result points into the vector, so a later addOperation may leave it dangling.
  for (const auto& op : operations)
    if (op.name == name) return &op;
  return nullptr;
}

void ComponentSchema::addOperation(std::string_view name, ArgumentKind argument,
                                   std::span<const std::string_view> enumNames,
                                   MemberPlace<Component> place,
                                   void (*call)(const Operation&, void*, const Argument&),
                                   const void* method, std::size_t methodSize) {
  refuseDescribedTwice(name, operation(name) != nullptr);
  Operation op;
  op.name = name;
  op.argument = argument;
  op.enumNames = enumNames;
  op.place = place;
  op.call = call;
  // The size is not checked here: the Schema template asserts that it fits. `call` must be
  // instantiated for the same method type, because it copies these bytes back into a pointer of
  // that type.
  std::memcpy(op.method.data(), method, methodSize);
  operations.push_back(std::move(op));
}

namespace {

bool enumIndex(const Operation& op, std::string_view name, int& out) {
  for (size_t i = 0; i < op.enumNames.size(); ++i)
    if (op.enumNames[i] == name) {
      // The position in the list is later cast straight to the enum, so names must stand in
      // enumerator order from zero: the third name gives 2.
      out = static_cast<int>(i);
      return true;
    }
  return false;
}

const char* kindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Bool:
      return "true or false";
    case ArgumentKind::Int:
      return "an integer";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::Text:
      return "a text";
    case ArgumentKind::Vector:
      return "a vector";
    case ArgumentKind::Enum:
      return "an enum name";
    case ArgumentKind::Object:
      return "an object";
  }
  return "?";
}

}  // namespace

bool argumentFromJson(const Operation& op, const Json& j, const ReadContext& ctx, Argument& out,
                      std::string& error) {
  auto expected = [&] { return codec_detail::fail(error, kindName(op.argument), j); };
  // Reads the argument with the codec of its type.
  auto read = [&]<class T>(T value) {
    if (!FieldCodec<T>::read(j, value, ctx, error)) return false;
    out = std::move(value);
    return true;
  };
  switch (op.argument) {
    case ArgumentKind::None:
      if (!j.is_null()) return expected();
      out = std::monostate{};
      return true;
    case ArgumentKind::Bool:
      return read(false);
    case ArgumentKind::Int:
      // The literal's type picks both the codec and the variant alternative; its value is only a
      // starting point.
      return read(0);
    case ArgumentKind::Float:
      return read(0.0f);
    case ArgumentKind::Text:
      return read(std::string());
    case ArgumentKind::Vector:
      return read(Vec3(0.0f));
    case ArgumentKind::Object:
      return read(ObjectRef());
    case ArgumentKind::Enum: {
      int v = 0;
      if (j.is_string() && enumIndex(op, j.get<std::string>(), v)) {
        out = v;
        return true;
      }
      // The range is checked at 64 bits, before narrowing: 4294967296 cast to int first would pass
      // as 0. An unsigned value past the signed range turns negative and is refused too.
      if (j.is_number_integer() && j.get<std::int64_t>() >= 0 &&
          j.get<std::int64_t>() < static_cast<std::int64_t>(op.enumNames.size())) {
        out = static_cast<int>(j.get<std::int64_t>());
        return true;
      }
      return expected();
    }
  }
  return expected();
}

bool argumentFromText(const Operation& op, std::string_view text, const Scene& scene, Argument& out,
                      std::string& error) {
  auto expected = [&] {
    error =
        std::string("expected ") + kindName(op.argument) + ", got \"" + std::string(text) + "\"";
    return false;
  };
  switch (op.argument) {
    case ArgumentKind::None:
      if (!text.empty()) return expected();
      out = std::monostate{};
      return true;
    case ArgumentKind::Bool:
      if (text == "true")
        out = true;
      else if (text == "false")
        out = false;
      else
        return expected();
      return true;
    case ArgumentKind::Int: {
      int v = 0;
      if (!parseNumber(text, v)) return expected();
      out = v;
      return true;
    }
    case ArgumentKind::Float: {
      float v = 0.0f;
      if (!parseNumber(text, v)) return expected();
      out = v;
      return true;
    }
    case ArgumentKind::Text:
      out = std::string(text);
      return true;
    case ArgumentKind::Vector: {
      Vec3 v{0.0f};
      if (!parseVector(text, v)) return expected();
      out = v;
      return true;
    }
    case ArgumentKind::Enum: {
      int v = 0;
      // Names are tried before numbers, so a name made of digits wins over the index it spells.
      // With three names, "2" is accepted and "3" refused.
      if (enumIndex(op, text, v)) {
        out = v;
        return true;
      }
      if (parseNumber(text, v) && v >= 0 && v < static_cast<int>(op.enumNames.size())) {
        out = v;
        return true;
      }
      return expected();
    }
    case ArgumentKind::Object: {
      // The name is looked up when the word is read, so the object must already be in the scene.
      Object* o = scene.find(text);
      if (!o) {
        error = "no object \"" + std::string(text) + "\"";
        return false;
      }
      out = ObjectRef(o);
      return true;
    }
  }
  return expected();
}

}  // namespace platform

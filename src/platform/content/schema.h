#pragma once
// What content and tools may see of a component type: its settings (authored, loaded and written
// back), its public state (shown by inspection), and its operations (what controls may call).
// Written once per type in a static `describe(Schema<T>&)`.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/field_codec.h"

namespace platform {

enum class ArgumentKind { None, Bool, Int, Float, Text, Vector, Enum, Object };
using Argument = std::variant<std::monostate, bool, int, float, std::string, Vec3, ObjectRef>;

struct Operation {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::span<const std::string_view> enumNames;  // for ArgumentKind::Enum
  std::function<void(Component&, const Argument&)> invoke;
};

struct SettingField {
  std::string name;
  bool authored = true;  // false: public state, not read from content
  std::function<bool(const Json&, Component&, const ReadContext&, std::string&)> read;
  std::function<bool(const Json&, const ReadContext&, std::string&)> check;
  std::function<Json(const Component&)> write;
};

// A rule over a whole component entry of content, such as a list that must not be empty; a
// broken rule stops loading with `problem`, naming the component and `field`.
struct EntryRule {
  std::string field;
  std::string problem;
  std::function<bool(const Json& entry)> holds;
};

struct ComponentSchema {
  std::vector<SettingField> fields;
  std::vector<Operation> operations;
  std::vector<EntryRule> rules;
  const SettingField* field(std::string_view name) const;
  const Operation* operation(std::string_view name) const;
  // Every setting and every piece of public state, under their names.
  Json toJson(const Component& c) const;
};

template <class T>
class Schema {
 public:
  explicit Schema(ComponentSchema& out) : out_(out) {}

  template <class F>
  void setting(std::string name, F T::*member) {
    add(std::move(name), member, true);
  }
  template <class F>
  void state(std::string name, F T::*member) {
    add(std::move(name), member, false);
  }

  void rule(std::string field, std::string problem, std::function<bool(const Json&)> holds) {
    out_.rules.push_back({std::move(field), std::move(problem), std::move(holds)});
  }

  // A result is dropped: a control has nowhere to put it.
  template <class R>
  void operation(std::string name, R (T::*method)()) {
    out_.operations.push_back(
        {std::move(name), ArgumentKind::None, {}, [method](Component& c, const Argument&) {
           (static_cast<T&>(c).*method)();
         }});
  }
  template <class A>
  void operation(std::string name, void (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Operation op{std::move(name), kindOf<Arg>(), {}, {}};
    if constexpr (std::is_enum_v<Arg>) op.enumNames = enumNamesOf<Arg>();
    op.invoke = [method](Component& c, const Argument& a) {
      T& self = static_cast<T&>(c);
      if constexpr (std::is_enum_v<Arg>)
        (self.*method)(static_cast<Arg>(std::get<int>(a)));
      else
        (self.*method)(std::get<Arg>(a));
    };
    out_.operations.push_back(std::move(op));
  }

 private:
  template <class Arg>
  static constexpr ArgumentKind kindOf() {
    if constexpr (std::is_same_v<Arg, bool>)
      return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<Arg, int>)
      return ArgumentKind::Int;
    else if constexpr (std::is_same_v<Arg, float>)
      return ArgumentKind::Float;
    else if constexpr (std::is_same_v<Arg, std::string>)
      return ArgumentKind::Text;
    else if constexpr (std::is_same_v<Arg, Vec3>)
      return ArgumentKind::Vector;
    else if constexpr (std::is_enum_v<Arg>)
      return ArgumentKind::Enum;
    else {
      static_assert(std::is_same_v<Arg, ObjectRef>,
                    "operations take bool, int, float, text, "
                    "a vector, an enum or an object");
      return ArgumentKind::Object;
    }
  }

  template <class F>
  void add(std::string name, F T::*member, bool authored) {
    SettingField f;
    f.name = std::move(name);
    f.authored = authored;
    f.read = [member](const Json& j, Component& c, const ReadContext& ctx, std::string& error) {
      return FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx, error);
    };
    f.check = [](const Json& j, const ReadContext& ctx, std::string& error) {
      F scratch{};
      return FieldCodec<F>::read(j, scratch, ctx, error);
    };
    f.write = [member](const Component& c) {
      return FieldCodec<F>::write(static_cast<const T&>(c).*member);
    };
    out_.fields.push_back(std::move(f));
  }

  ComponentSchema& out_;
};

// Reading an operation's argument from content (a JSON value) or from a script (a word).
bool argumentFromJson(const Operation& op, const Json& j, const ReadContext& ctx, Argument& out,
                      std::string& error);
bool argumentFromText(const Operation& op, std::string_view text, const Scene& scene, Argument& out,
                      std::string& error);

}  // namespace platform

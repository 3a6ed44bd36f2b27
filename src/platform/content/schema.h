#pragma once
// What content, storage and tools may see of a type's fields, written once per type in a
// `describe(Schema<T>&)`. A component type (a static `describe`) has settings (authored, loaded
// and written back), public state (shown by inspection) and operations (what controls may call).
// A plain record, such as a shared data block, has fields (a free `describe` beside it), which
// its stored text and the headless driver read and write. A component may be built from parts:
// members whose classes derive from ComponentPart and describe their own settings, state and
// operations, which show on the component under their own flat names (`part`), so content, the
// driver and controls see one component while the code delegates to small classes.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/content/field_bound.h"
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

// One field of a Record, converted by its value type's codec.
template <class Record>
struct FieldOf {
  std::string name;
  bool authored = true;      // false: public state, not read from content
  bool wholeNumber = false;  // a 32-bit integer
  std::function<bool(const Json&, Record&, const ReadContext&, std::string&)> read;
  std::function<bool(const Json&, const ReadContext&, std::string&)> check;
  std::function<Json(const Record&)> write;
  // Appends the value as a stored record holds it (plain records only).
  std::function<void(std::string&, const Record&)> store;
  // A bounded setting: whether the record's value keeps the bound, and the bound as words.
  std::function<bool(const Record&)> withinBound;
  std::string boundRule;
};

// A rule over a whole component entry of content, such as a list that must not be empty; a
// broken rule stops loading with `problem`, naming the component and `field`.
struct EntryRule {
  std::string field;
  std::string problem;
  std::function<bool(const Json& entry)> holds;
};

template <class Record>
struct FieldList {
  std::vector<FieldOf<Record>> fields;

  const FieldOf<Record>* field(std::string_view name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  // Every field under its name.
  Json toJson(const Record& r) const {
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.write(r);
    return out;
  }
};

using SettingField = FieldOf<Component>;

struct ComponentSchema : FieldList<Component> {
  std::vector<Operation> operations;
  std::vector<EntryRule> rules;
  const Operation* operation(std::string_view name) const;
};

// The base of a component's part (see `Schema::part`).
struct ComponentPart {};

template <class T>
class Schema {
  static constexpr bool kPart = std::is_base_of_v<ComponentPart, T>;
  static constexpr bool kComponent = std::is_base_of_v<Component, T> || kPart;
  // What the fields are converted on: any component, or the record itself.
  using Record = std::conditional_t<kComponent, Component, T>;
  using Out = std::conditional_t<kComponent, ComponentSchema, FieldList<T>>;
  // From what the fields are converted on to the T that holds them: a part is a member, maybe of
  // a part, of the component.
  using Reach = std::function<T&(Record&)>;

 public:
  explicit Schema(Out& out) requires(!kPart)
      : out_(out), reach_([](Record& r) -> T& { return static_cast<T&>(r); }) {}
  Schema(Out& out, Reach reach) requires kPart : out_(out), reach_(std::move(reach)) {}

  // The part's own describe adds its settings, state, rules and operations here, under their own
  // names, each reached through `member`. A name described twice is refused.
  template <class P>
  void part(P T::*member) requires kComponent {
    static_assert(std::is_base_of_v<ComponentPart, P>, "a part derives from ComponentPart");
    Schema<P> inner(out_,
                    [outer = reach_, member](Component& c) -> P& { return outer(c).*member; });
    P::describe(inner);
  }

  template <class F>
  void setting(std::string name, F T::*member) requires kComponent {
    add(std::move(name), member, true);
  }
  // A setting the code relies on keeping within `bound` (see field_bound.h).
  template <class F>
  void setting(std::string name, F T::*member, Bound bound) requires kComponent {
    add(std::move(name), member, true);
    bounded(out_.fields.back(), member, bound);
  }
  template <class F>
  void state(std::string name, F T::*member) requires kComponent {
    add(std::move(name), member, false);
  }
  template <class F>
  void field(std::string name, F T::*member) requires(!kComponent) {
    add(std::move(name), member, false);
  }
  // A stored field whose value the game relies on keeping within `bound`.
  template <class F>
  void field(std::string name, F T::*member, Bound bound) requires(!kComponent) {
    add(std::move(name), member, false);
    bounded(out_.fields.back(), member, bound);
  }

  void rule(std::string field, std::string problem,
            std::function<bool(const Json&)> holds) requires kComponent {
    out_.rules.push_back({std::move(field), std::move(problem), std::move(holds)});
  }

  // A result is dropped: a control has nowhere to put it.
  template <class R>
  void operation(std::string name, R (T::*method)()) requires kComponent {
    refuseTwice(name, out_.operation(name) != nullptr);
    out_.operations.push_back(
        {std::move(name),
         ArgumentKind::None,
         {},
         [reach = reach_, method](Component& c, const Argument&) { (reach(c).*method)(); }});
  }
  template <class A>
  void operation(std::string name, void (T::*method)(A)) requires kComponent {
    using Arg = std::remove_cvref_t<A>;
    refuseTwice(name, out_.operation(name) != nullptr);
    Operation op{std::move(name), kindOf<Arg>(), {}, {}};
    if constexpr (std::is_enum_v<Arg>) op.enumNames = enumNames<Arg>();
    op.invoke = [reach = reach_, method](Component& c, const Argument& a) {
      T& self = reach(c);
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

  static void refuseTwice(const std::string& name, bool described) {
    if (described) throw std::logic_error("\"" + name + "\" is described twice");
  }

  template <class F>
  void add(std::string name, F T::*member, bool authored) {
    refuseTwice(name, out_.field(name) != nullptr);
    FieldOf<Record> f;
    f.name = std::move(name);
    f.authored = authored;
    f.wholeNumber = std::is_same_v<F, int>;
    f.read = [reach = reach_, member](const Json& j, Record& r, const ReadContext& ctx,
                                      std::string& error) {
      const bool read = FieldCodec<F>::read(j, reach(r).*member, ctx, error);
      if constexpr (kComponent) r.onSettingWritten();
      return read;
    };
    f.check = [](const Json& j, const ReadContext& ctx, std::string& error) {
      F scratch{};
      return FieldCodec<F>::read(j, scratch, ctx, error);
    };
    // Reaching a field only reads it.
    f.write = [reach = reach_, member](const Record& r) {
      return FieldCodec<F>::write(reach(const_cast<Record&>(r)).*member);
    };
    if constexpr (!kComponent) {
      static_assert(Storable<F>, "a record's fields must be of types a stored record can hold");
      f.store = [reach = reach_, member](std::string& out, const Record& r) {
        FieldCodec<F>::store(out, reach(const_cast<Record&>(r)).*member);
      };
    }
    out_.fields.push_back(std::move(f));
  }

  // Reads go through a scratch value, so one past the bound leaves the field as it was.
  template <class F>
  static void bounded(FieldOf<Record>& f, F T::*member, Bound bound) {
    const auto readWithin = [bound](const Json& j, F& out, const ReadContext& ctx,
                                    std::string& error) {
      F scratch{};
      if (!FieldCodec<F>::read(j, scratch, ctx, error)) return false;
      if (!bound.holds(scratch)) {
        error = bound.rule() + ", got " + describeJsonValue(j);
        return false;
      }
      out = std::move(scratch);
      return true;
    };
    f.read = [member, readWithin](const Json& j, Record& r, const ReadContext& ctx,
                                  std::string& error) {
      const bool read = readWithin(j, static_cast<T&>(r).*member, ctx, error);
      if constexpr (kComponent) r.onSettingWritten();
      return read;
    };
    f.check = [readWithin](const Json& j, const ReadContext& ctx, std::string& error) {
      F scratch{};
      return readWithin(j, scratch, ctx, error);
    };
    f.withinBound = [member, bound](const Record& r) {
      return bound.holds(static_cast<const T&>(r).*member);
    };
    f.boundRule = bound.rule();
  }

  Out& out_;
  Reach reach_;
};

// The fields of a plain record, from the `describe(Schema<T>&)` found beside it; built once.
template <class T>
const FieldList<T>& recordFields() {
  static const FieldList<T> fields = [] {
    FieldList<T> out;
    Schema<T> schema(out);
    describe(schema);
    return out;
  }();
  return fields;
}

// Reading an operation's argument from content (a JSON value) or from a script (a word).
bool argumentFromJson(const Operation& op, const Json& j, const ReadContext& ctx, Argument& out,
                      std::string& error);
bool argumentFromText(const Operation& op, std::string_view text, const Scene& scene, Argument& out,
                      std::string& error);

}  // namespace platform

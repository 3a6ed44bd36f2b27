#pragma once
// What content, storage and tools may see of a type's fields, written once per type in a
// `describe(Schema<T>&)`. A component type (a static `describe`) has settings (authored, loaded
// and written back), public state (shown by inspection) and operations (what controls may call).
// A plain record, such as a shared data block, has fields (a free `describe` beside it), which
// its stored text and the headless driver read and write. A component may be built from parts:
// members whose classes derive from ComponentPart and describe their own settings, state and
// operations, which show on the component under their own flat names (`part`), so content, the
// driver and controls see one component while the code delegates to small classes.
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/content/field_bound.h"
#include "platform/content/field_codec.h"
#include "platform/content/value_codec.h"

namespace platform {

enum class ArgumentKind { None, Bool, Int, Float, Text, Vector, Enum, Object };
using Argument = std::variant<std::monostate, bool, int, float, std::string, Vec3, ObjectRef>;

struct Operation {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::span<const std::string_view> enumNames;  // for ArgumentKind::Enum
  // The method, called on the object it is found on like a field: the component or its part.
  MemberPlace<Component> place;
  void (*call)(const Operation&, void* self, const Argument&) = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};  // the member function pointer's bytes

  void invoke(Component& c, const Argument& a) const { call(*this, place.in(c), a); }
};

// One field of a Record, converted by its value type's codec.
template <class Record>
struct FieldOf {
  std::string name;
  bool authored = true;      // false: public state, not read from content
  bool wholeNumber = false;  // a 32-bit integer
  const ValueCodec* codec = nullptr;
  MemberPlace<Record> place;
  // A bounded setting: the bound the record's value keeps, and the bound as words.
  std::optional<Bound> bound;
  std::string boundRule;

  bool read(const Json& j, Record& r, const ReadContext& ctx, std::string& error) const {
    const bool read = codec->read(j, place.in(r), bound ? &*bound : nullptr, ctx, error);
    if constexpr (std::is_same_v<Record, Component>) r.onSettingWritten();
    return read;
  }
  // Whether `j` reads as the field's value, leaving every record as it was.
  bool check(const Json& j, const ReadContext& ctx, std::string& error) const {
    return codec->read(j, nullptr, bound ? &*bound : nullptr, ctx, error);
  }
  // Reaching a field only reads it.
  Json write(const Record& r) const { return codec->write(place.in(const_cast<Record&>(r))); }
  // Appends the value as a stored record holds it (plain records only).
  void store(std::string& out, const Record& r) const {
    codec->store(out, place.in(const_cast<Record&>(r)));
  }
  bool withinBound(const Record& r) const {
    return codec->holds(*bound, place.in(const_cast<Record&>(r)));
  }
};

// A rule over a whole component entry of content, such as a list that must not be empty; a
// broken rule stops loading with `problem`, naming the component and `field`.
struct EntryRule {
  std::string field;
  std::string problem;
  std::function<bool(const Json& entry)> holds;
};

// Stops describing a type that gives `name` twice.
void refuseDescribedTwice(std::string_view name, bool described);

template <class Record>
struct FieldList {
  std::vector<FieldOf<Record>> fields;

  // Looked up at every value content sets, so inline where it is read.
  const FieldOf<Record>* field(std::string_view name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  // Every field under its name.
  Json toJson(const Record& r) const;
  // The field of the value `codec` converts at `place`, which keeps `bound` if there is one.
  void add(std::string_view name, bool authored, bool wholeNumber, const ValueCodec& codec,
           MemberPlace<Record> place, const Bound* bound);
};

template <class Record>
Json FieldList<Record>::toJson(const Record& r) const {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.write(r);
  return out;
}

template <class Record>
void FieldList<Record>::add(std::string_view name, bool authored, bool wholeNumber,
                            const ValueCodec& codec, MemberPlace<Record> place,
                            const Bound* bound) {
  refuseDescribedTwice(name, field(name) != nullptr);
  FieldOf<Record> f;
  f.name = name;
  f.authored = authored;
  f.wholeNumber = wholeNumber;
  f.codec = &codec;
  f.place = place;
  if (bound) {
    f.bound = *bound;
    f.boundRule = bound->rule();
  }
  fields.push_back(std::move(f));
}

// Every component's fields are of this one list, compiled once in schema.cpp.
extern template struct FieldList<Component>;

using SettingField = FieldOf<Component>;

struct ComponentSchema : FieldList<Component> {
  std::vector<Operation> operations;
  std::vector<EntryRule> rules;
  const Operation* operation(std::string_view name) const;
  // The operation calling `method` (a member function pointer's bytes) through `call`.
  void addOperation(std::string_view name, ArgumentKind argument,
                    std::span<const std::string_view> enumNames, MemberPlace<Component> place,
                    void (*call)(const Operation&, void*, const Argument&), const void* method,
                    std::size_t methodSize);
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
  // Where the T that holds the fields sits in what they are converted on: a part is a member,
  // maybe of a part, of the component.
  using Place = MemberPlace<Record>;

 public:
  explicit Schema(Out& out) requires(!kPart) : out_(out), place_{&self, 0} {}
  Schema(Out& out, Place place) requires kPart : out_(out), place_(place) {}

  // The part's own describe adds its settings, state, rules and operations here, under their own
  // names, each reached through `member`. A name described twice is refused.
  template <class P>
  void part(P T::*member) requires kComponent {
    static_assert(std::is_base_of_v<ComponentPart, P>, "a part derives from ComponentPart");
    Schema<P> inner(out_, at(&member));
    P::describe(inner);
  }

  template <class F>
  void setting(std::string_view name, F T::*member) requires kComponent {
    out_.add(name, true, std::is_same_v<F, int>, codecOf<F>(), at(&member), nullptr);
  }
  // A setting the code relies on keeping within `bound` (see field_bound.h).
  template <class F>
  void setting(std::string_view name, F T::*member, Bound bound) requires kComponent {
    static_assert(Boundable<F>, "a bound holds numbers, enums, lists and texts");
    out_.add(name, true, std::is_same_v<F, int>, codecOf<F>(), at(&member), &bound);
  }
  template <class F>
  void state(std::string_view name, F T::*member) requires kComponent {
    out_.add(name, false, std::is_same_v<F, int>, codecOf<F>(), at(&member), nullptr);
  }
  template <class F>
  void field(std::string_view name, F T::*member) requires(!kComponent) {
    static_assert(Storable<F>, "a record's fields must be of types a stored record can hold");
    out_.add(name, false, std::is_same_v<F, int>, codecOf<F>(), at(&member), nullptr);
  }
  // A stored field whose value the game relies on keeping within `bound`.
  template <class F>
  void field(std::string_view name, F T::*member, Bound bound) requires(!kComponent) {
    static_assert(Storable<F>, "a record's fields must be of types a stored record can hold");
    static_assert(Boundable<F>, "a bound holds numbers, enums, lists and texts");
    out_.add(name, false, std::is_same_v<F, int>, codecOf<F>(), at(&member), &bound);
  }

  void rule(std::string field, std::string problem,
            std::function<bool(const Json&)> holds) requires kComponent {
    out_.rules.push_back({std::move(field), std::move(problem), std::move(holds)});
  }

  // A result is dropped: a control has nowhere to put it.
  template <class R>
  void operation(std::string_view name, R (T::*method)()) requires kComponent {
    addOperation(name, ArgumentKind::None, {}, method, &callPlain<R>);
  }
  template <class A>
  void operation(std::string_view name, void (T::*method)(A)) requires kComponent {
    using Arg = std::remove_cvref_t<A>;
    std::span<const std::string_view> names;
    if constexpr (std::is_enum_v<Arg>) names = enumNames<Arg>();
    addOperation(name, kindOf<Arg>(), names, method, &callWith<A>);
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

  static void* self(Record& r) {
    if constexpr (kComponent)
      return &static_cast<T&>(r);
    else
      return &r;
  }

  // Where the member a data member pointer (at `member`) names sits.
  Place at(const void* member) const {
    return {place_.holder, place_.offset + memberOffset(member)};
  }

  template <class M>
  void addOperation(std::string_view name, ArgumentKind argument,
                    std::span<const std::string_view> names, M method,
                    void (*call)(const Operation&, void*, const Argument&)) {
    static_assert(sizeof method <= sizeof(Operation::method), "a method pointer fits its bytes");
    out_.addOperation(name, argument, names, place_, call, &method, sizeof method);
  }
  template <class M>
  static M methodOf(const Operation& op) {
    M method;
    std::memcpy(&method, op.method.data(), sizeof method);
    return method;
  }
  template <class R>
  static void callPlain(const Operation& op, void* self, const Argument&) {
    (static_cast<T*>(self)->*methodOf<R (T::*)()>(op))();
  }
  template <class A>
  static void callWith(const Operation& op, void* self, const Argument& a) {
    using Arg = std::remove_cvref_t<A>;
    T& target = *static_cast<T*>(self);
    const auto method = methodOf<void (T::*)(A)>(op);
    if constexpr (std::is_enum_v<Arg>)
      (target.*method)(static_cast<Arg>(std::get<int>(a)));
    else
      (target.*method)(std::get<Arg>(a));
  }

  Out& out_;
  Place place_;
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

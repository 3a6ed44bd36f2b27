#pragma once
// A value type's codec (field_codec.h) as one table of plain functions over the value's address,
// so a described field is the table, where its value sits and its bound: describing a field
// instantiates nothing per field, and the tables of the common value types are compiled once, in
// value_codec.cpp, instead of in every file that describes a field of that type.
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/field_bound.h"
#include "platform/content/field_codec.h"

namespace platform {

struct ValueCodec {
  // Reads into the value at `value`, or only checks when it is null. With a bound, the value
  // read must keep it, and one past it leaves the value as it was.
  bool (*read)(const Json& j, void* value, const Bound* bound, const ReadContext& ctx,
               std::string& error);
  Json (*write)(const void* value);
  void (*store)(std::string& out, const void* value);    // null: no stored record holds the type
  bool (*holds)(const Bound& bound, const void* value);  // null: no bound applies to the type
};

// The types a bound applies to (see Bound::holds).
template <class F>
concept Boundable = std::is_arithmetic_v<F> || std::is_enum_v<F> || requires(const F& v) {
  typename F::value_type;
  { v.size() } -> std::convertible_to<std::size_t>;
  v.begin();
};

namespace codec_detail {
template <class F>
bool readValue(const Json& j, void* value, const Bound* bound, const ReadContext& ctx,
               std::string& error) {
  if (!bound) {
    if (value) return FieldCodec<F>::read(j, *static_cast<F*>(value), ctx, error);
    F scratch{};
    return FieldCodec<F>::read(j, scratch, ctx, error);
  }
  // Through a scratch value, so one past the bound leaves the field as it was.
  F scratch{};
  if (!FieldCodec<F>::read(j, scratch, ctx, error)) return false;
  if constexpr (Boundable<F>) {
    if (!bound->holds(scratch)) {
      error = bound->rule() + ", got " + describeJsonValue(j);
      return false;
    }
  }
  if (value) *static_cast<F*>(value) = std::move(scratch);
  return true;
}
template <class F>
Json writeValue(const void* value) {
  return FieldCodec<F>::write(*static_cast<const F*>(value));
}
template <class F>
void storeValue(std::string& out, const void* value) {
  FieldCodec<F>::store(out, *static_cast<const F*>(value));
}
template <class F>
bool holdsValue(const Bound& bound, const void* value) {
  return bound.holds(*static_cast<const F*>(value));
}
}  // namespace codec_detail

template <class F>
const ValueCodec& codecOf() {
  static constexpr ValueCodec codec = [] {
    ValueCodec c{&codec_detail::readValue<F>, &codec_detail::writeValue<F>, nullptr, nullptr};
    if constexpr (Storable<F>) c.store = &codec_detail::storeValue<F>;
    if constexpr (Boundable<F>) c.holds = &codec_detail::holdsValue<F>;
    return c;
  }();
  return codec;
}

// The common value types' tables, compiled once in value_codec.cpp.
extern template const ValueCodec& codecOf<bool>();
extern template const ValueCodec& codecOf<int>();
extern template const ValueCodec& codecOf<float>();
extern template const ValueCodec& codecOf<std::string>();
extern template const ValueCodec& codecOf<Vec2>();
extern template const ValueCodec& codecOf<Vec3>();
extern template const ValueCodec& codecOf<Color>();
extern template const ValueCodec& codecOf<Quat>();
extern template const ValueCodec& codecOf<ObjectRef>();
extern template const ValueCodec& codecOf<NodeRef>();
extern template const ValueCodec& codecOf<std::vector<int>>();
extern template const ValueCodec& codecOf<std::vector<float>>();
extern template const ValueCodec& codecOf<std::vector<std::string>>();
extern template const ValueCodec& codecOf<std::vector<Vec3>>();
extern template const ValueCodec& codecOf<std::vector<ObjectRef>>();
extern template const ValueCodec& codecOf<std::vector<NodeRef>>();

// Where a described member sits: the record (a component: as the class that describes it) and an
// offset into that, so a part's members, however deep, are found as the component's own are.
template <class Record>
struct MemberPlace {
  void* (*holder)(Record&) = nullptr;
  std::ptrdiff_t offset = 0;

  void* in(Record& r) const { return static_cast<char*>(holder(r)) + offset; }
};

// The offset the data member pointer at `member` holds: in the C++ ABI every compiler here
// follows, such a pointer is the member's offset in its class.
static_assert(sizeof(int ValueCodec::*) == sizeof(std::ptrdiff_t),
              "a data member pointer is an offset");
inline std::ptrdiff_t memberOffset(const void* member) {
  std::ptrdiff_t offset = 0;
  std::memcpy(&offset, member, sizeof offset);
  return offset;
}

}  // namespace platform

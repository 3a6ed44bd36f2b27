#pragma once
// The names of an enumeration's values, as content, stored records' readers, scripts and logs
// spell them. Every enumeration that has names specializes EnumNames beside its declaration:
//
//   template <> struct EnumNames<Side> {
//     static constexpr std::array<std::string_view, 2> names{"Left", "Right"};
//   };
//
// Values run 0..N-1 without gaps and names[i] names value i. The compiler checks each table
// against the enumeration itself: a value without a name, a name for a value that does not
// exist, or a name that is not its enumerator's spelling fails to compile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

template <class E>
struct EnumNames;

namespace enum_detail {

// How the compiler spells V in this function's signature: "ns::E::Name" for an enumerator,
// "(ns::E)3" for a value that has none (GCC: "[with auto V = ...; ...]", clang: "[V = ...]").
template <auto V>
constexpr std::string_view spelling() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::size_t begin = signature.find("V = ") + 4;
  return signature.substr(begin, signature.find_first_of(";]", begin) - begin);
}

template <class E, std::size_t I>
constexpr bool isEnumeratorNamed(std::string_view name) {
  constexpr std::string_view spelled = spelling<static_cast<E>(I)>();
  return spelled == name || (spelled.ends_with(name) && spelled.size() > name.size() + 1 &&
                             spelled.substr(spelled.size() - name.size() - 2, 2) == "::");
}

template <class E, std::size_t... I>
constexpr bool tableMatches(std::index_sequence<I...>) {
  constexpr auto& names = EnumNames<E>::names;
  return (isEnumeratorNamed<E, I>(names[I]) && ...) &&
         spelling<static_cast<E>(sizeof...(I))>().starts_with("(");
}

}  // namespace enum_detail

template <class E>
requires std::is_enum_v<E>
constexpr std::span<const std::string_view> enumNames() {
  constexpr auto& names = EnumNames<E>::names;
  static_assert(enum_detail::tableMatches<E>(std::make_index_sequence<names.size()>()),
                "the name table must name every value of the enumeration, in value order, "
                "exactly as its enumerators are spelled");
  return names;
}

// How many values the enumeration has.
template <class E>
inline constexpr std::size_t enumCount = EnumNames<E>::names.size();

// The value's name, or "" for a value outside the enumeration (stored records and scripts hold
// plain integers, so any value can turn up).
template <class E>
constexpr std::string_view enumName(E value) {
  const auto names = enumNames<E>();
  const auto index = static_cast<std::int64_t>(value);
  if (index < 0 || index >= static_cast<std::int64_t>(names.size())) return {};
  return names[static_cast<std::size_t>(index)];
}

// The value with exactly this name; numbers and other spellings are not accepted.
template <class E>
constexpr std::optional<E> parseEnum(std::string_view name) {
  const auto names = enumNames<E>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace platform

#pragma once
// Names that tie content and code together, spelled by the compiler from the code itself, as
// enumerations' names are (enum_names.h): a routine or a call scheduled by name is named after
// its member function, a component type after its class. A misspelt name is a name the code does
// not have, so it does not build.
//
//   memberName<&PlayerBehavior::Ebb>()  == "Ebb"
//   typeName<fizzrun::CameraBehavior>() == "CameraBehavior"
#include <span>
#include <string_view>

namespace platform {

namespace code_names_detail {

// How the compiler spells the template argument in this function's signature, past its last
// "::" (GCC: "[with auto M = &ns::T::Name]", clang: "[M = &ns::T::Name]").
constexpr std::string_view lastPart(std::string_view signature, std::string_view parameter) {
  const std::size_t begin = signature.find(parameter) + parameter.size();
  const std::string_view spelled =
      signature.substr(begin, signature.find_first_of(";]", begin) - begin);
  const std::size_t colons = spelled.rfind("::");
  return colons == std::string_view::npos ? spelled : spelled.substr(colons + 2);
}

constexpr bool isIdentifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return false;
  return true;
}

}  // namespace code_names_detail

// The name of a member function, as its class declares it.
template <auto M>
constexpr std::string_view memberName() {
  constexpr std::string_view name = code_names_detail::lastPart(__PRETTY_FUNCTION__, "M = ");
  static_assert(code_names_detail::isIdentifier(name), "a plain member function, named once");
  return name;
}

// The name of a class, without its namespaces.
template <class T>
constexpr std::string_view typeName() {
  constexpr std::string_view name = code_names_detail::lastPart(__PRETTY_FUNCTION__, "T = ");
  static_assert(code_names_detail::isIdentifier(name), "a plain class, not a template");
  return name;
}

// Whether no two texts of a table are the same: tables of names assert it.
constexpr bool distinctTexts(std::span<const std::string_view> texts) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (texts[i] == texts[j]) return false;
  return true;
}

}  // namespace platform

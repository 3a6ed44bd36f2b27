#pragma once
// Names of the shared enumerations, for the headless driver's commands and for logs.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/game_data_types.h"

namespace fizzrun {

template <class E>
concept GameDataEnum =
    std::same_as<E, GameDataTypes::GameState> || std::same_as<E, GameDataTypes::UIPanel> ||
    std::same_as<E, GameDataTypes::MintVariants> || std::same_as<E, GameDataTypes::ColaVariants> ||
    std::same_as<E, GameDataTypes::LevelPiecePosition> || std::same_as<E, GameDataTypes::ShapeMode>;

// The enumerator names in value order: element i names value i.
template <GameDataEnum E>
std::span<const std::string_view> enumNames();

template <>
std::span<const std::string_view> enumNames<GameDataTypes::GameState>();
template <>
std::span<const std::string_view> enumNames<GameDataTypes::UIPanel>();
template <>
std::span<const std::string_view> enumNames<GameDataTypes::MintVariants>();
template <>
std::span<const std::string_view> enumNames<GameDataTypes::ColaVariants>();
template <>
std::span<const std::string_view> enumNames<GameDataTypes::LevelPiecePosition>();
template <>
std::span<const std::string_view> enumNames<GameDataTypes::ShapeMode>();

// The enumerator's name, or "" for a value outside the enumeration (stored records hold plain
// integers, so any value can turn up).
template <GameDataEnum E>
std::string_view enumName(E value) {
  const auto names = enumNames<E>();
  const auto index = static_cast<std::int32_t>(value);
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
  return names[static_cast<std::size_t>(index)];
}

// The value with exactly this name; numbers and other spellings are not accepted.
template <GameDataEnum E>
std::optional<E> parseEnum(std::string_view name) {
  const auto names = enumNames<E>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(static_cast<std::int32_t>(i));
  }
  return std::nullopt;
}

}  // namespace fizzrun

// Settings and operations of components name these enums in content by their names.
namespace platform {
template <class E>
struct EnumNames;
template <fizzrun::GameDataEnum E>
struct EnumNames<E> {
  static std::span<const std::string_view> get() { return fizzrun::enumNames<E>(); }
};
}  // namespace platform

/*
 * Keeps one compile-time table of texts per shared enumeration and hands each out as a read-only
 * span through the matching enumNames specialization. enumName indexes that span with an
 * enumerator's integer value, and parseEnum turns the position of a matching text back into a
 * value, so an entry's position carries its meaning. The tables have static storage, so the spans
 * stay valid for the whole run.
 */
#include "data/enum_names.h"

#include <array>

namespace fizzrun {
namespace {

using namespace GameDataTypes;

// A table that does not cover its enumeration exactly fails to compile.
template <class E, std::size_t N>
constexpr std::array<std::string_view, N> checked(std::array<std::string_view, N> names) {
  // Compares lengths only: swapping two entries still compiles and silently changes which value
  // each text stands for.
  static_assert(N == enumCount<E>, "name table and enumeration differ in length");
  return names;
}

// Follows the values, not the order in time: PreDet is entry 7, after Detonate at 6.
constexpr auto kGameStateNames = checked<GameState, 11>({
    "None",
    "MainMenu",
    "Skins",
    "Gameplay",
    "Jump",
    "Wait",
    "Detonate",
    "PreDet",
    "GameOver",
    "Restart",
    "LevelClear",
});

constexpr auto kUIPanelNames = checked<UIPanel, 10>({
    "None",
    "MainMenu",
    "GameplayPanel",
    "SkinsPanel",
    "SkinsBGPanel",
    "GameOverPanel",
    "LevelClear",
    "ingamepanel",
    "GiftsPanel",
    "SkinProgressPanel",
});

constexpr auto kMintVariantsNames = checked<MintVariants, 10>({
    "None",
    "Mint",
    "Orange",
    "Apple",
    "Choco",
    "Kiwi",
    "Grape",
    "Cherry",
    "Fruit",
    "Lemon",
});

constexpr auto kColaVariantsNames = checked<ColaVariants, 10>({
    "None",
    "Cola",
    "Fanta",
    "Welchs",
    "Sprite",
    "Pepsi",
    "MountainDew",
    "Beer",
    "SevenUp",
    "Sunkist",
});

// Has no "None" in front, because Left itself is value 0.
constexpr auto kLevelPiecePositionNames = checked<LevelPiecePosition, 2>({"Left", "Right"});

constexpr auto kShapeModeNames = checked<ShapeMode, 3>({"Cube", "Circle", "Triangle"});

}  // namespace

template <>
std::span<const std::string_view> enumNames<GameState>() {
  return kGameStateNames;
}
template <>
std::span<const std::string_view> enumNames<UIPanel>() {
  return kUIPanelNames;
}
template <>
std::span<const std::string_view> enumNames<MintVariants>() {
  return kMintVariantsNames;
}
template <>
std::span<const std::string_view> enumNames<ColaVariants>() {
  return kColaVariantsNames;
}
template <>
std::span<const std::string_view> enumNames<LevelPiecePosition>() {
  return kLevelPiecePositionNames;
}
template <>
std::span<const std::string_view> enumNames<ShapeMode>() {
  return kShapeModeNames;
}

}  // namespace fizzrun

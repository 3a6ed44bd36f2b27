#pragma once
// The enumerations shared by the data blocks and the rest of the game, with their names. Blocks
// and stored records hold them as their integer values, so the values below must never change.
#include <cstdint>

#include "platform/core/enum_names.h"

namespace fizzrun::GameDataTypes {

// PreDet comes after Detonate in value but before it in time: compare states for equality only.
enum class GameState : std::int32_t {
  None = 0,
  MainMenu = 1,
  Skins = 2,
  Gameplay = 3,
  Jump = 4,
  Wait = 5,
  Detonate = 6,
  PreDet = 7,
  GameOver = 8,
  Restart = 9,
  LevelClear = 10,
};

// Indexes UIData.uiPanels.
enum class UIPanel : std::int32_t {
  None = 0,
  MainMenu = 1,
  GameplayPanel = 2,
  SkinsPanel = 3,
  SkinsBGPanel = 4,
  GameOverPanel = 5,
  LevelClear = 6,
  ingamepanel = 7,
  GiftsPanel = 8,
  SkinProgressPanel = 9,
};

// Candy skins. None is not a skin; Mint is owned by every player. A value indexes the owned flags
// directly and the colour tables as value - 1.
enum class MintVariants : std::int32_t {
  None = 0,
  Mint = 1,
  Orange = 2,
  Apple = 3,
  Choco = 4,
  Kiwi = 5,
  Grape = 6,
  Cherry = 7,
  Fruit = 8,
  Lemon = 9,
};

// Bottle skins, used like MintVariants; Cola is the one every player owns.
enum class ColaVariants : std::int32_t {
  None = 0,
  Cola = 1,
  Orange = 2,
  Grape = 3,
  LemonLime = 4,
  BlueCola = 5,
  Citrus = 6,
  RootBeer = 7,
  Lime = 8,
  Tangerine = 9,
};

// The side of the track a level piece stands on.
enum class LevelPiecePosition : std::int32_t {
  Left = 0,
  Right = 1,
};

// The shape of a shape gate half and of a shape wall.
enum class ShapeMode : std::int32_t {
  Cube = 0,
  Circle = 1,
  Triangle = 2,
};

}  // namespace fizzrun::GameDataTypes

// Content, scripts and logs name the values; the tables run in value order.
namespace platform {

template <>
struct EnumNames<fizzrun::GameDataTypes::GameState> {
  static constexpr std::array<std::string_view, 11> names{
      "None",     "MainMenu", "Skins",    "Gameplay", "Jump",      "Wait",
      "Detonate", "PreDet",   "GameOver", "Restart",  "LevelClear"};
};

template <>
struct EnumNames<fizzrun::GameDataTypes::UIPanel> {
  static constexpr std::array<std::string_view, 10> names{
      "None",          "MainMenu",   "GameplayPanel", "SkinsPanel", "SkinsBGPanel",
      "GameOverPanel", "LevelClear", "ingamepanel",   "GiftsPanel", "SkinProgressPanel"};
};

template <>
struct EnumNames<fizzrun::GameDataTypes::MintVariants> {
  static constexpr std::array<std::string_view, 10> names{
      "None", "Mint", "Orange", "Apple", "Choco", "Kiwi", "Grape", "Cherry", "Fruit", "Lemon"};
};

template <>
struct EnumNames<fizzrun::GameDataTypes::ColaVariants> {
  static constexpr std::array<std::string_view, 10> names{
      "None",     "Cola",   "Orange",   "Grape", "LemonLime",
      "BlueCola", "Citrus", "RootBeer", "Lime",  "Tangerine"};
};

template <>
struct EnumNames<fizzrun::GameDataTypes::LevelPiecePosition> {
  static constexpr std::array<std::string_view, 2> names{"Left", "Right"};
};

template <>
struct EnumNames<fizzrun::GameDataTypes::ShapeMode> {
  static constexpr std::array<std::string_view, 3> names{"Cube", "Circle", "Triangle"};
};

}  // namespace platform

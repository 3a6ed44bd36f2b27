#pragma once
// The enumerations shared by the data blocks and the rest of the game. Blocks and stored records
// hold them as their integer values, so the values below must never change.
#include <cstddef>
#include <cstdint>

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
  Fanta = 2,
  Welchs = 3,
  Sprite = 4,
  Pepsi = 5,
  MountainDew = 6,
  Beer = 7,
  SevenUp = 8,
  Sunkist = 9,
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

// How many values each enumeration has; they run 0..enumCount - 1 without gaps. Sizes the skin
// flag arrays, which carry one flag per value, None included.
template <class E>
inline constexpr std::size_t enumCount = 0;
template <>
inline constexpr std::size_t enumCount<GameState> = 11;
template <>
inline constexpr std::size_t enumCount<UIPanel> = 10;
template <>
inline constexpr std::size_t enumCount<MintVariants> = 10;
template <>
inline constexpr std::size_t enumCount<ColaVariants> = 10;
template <>
inline constexpr std::size_t enumCount<LevelPiecePosition> = 2;
template <>
inline constexpr std::size_t enumCount<ShapeMode> = 3;

}  // namespace fizzrun::GameDataTypes

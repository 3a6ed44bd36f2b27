#pragma once
// The one description of the blocks' fields, kept beside the blocks: storage writes and reads
// them through it in declaration order, and the headless driver dumps and sets them by name.
// A visitor is called as v(name, field) with name a std::string_view and field a reference to
// the block's member (const when the block is const).
#include <concepts>
#include <string_view>
#include <type_traits>

#include "data/blocks.h"
#include "data/data.h"

namespace fizzrun {

// B is T or const T, so one template serves reading and writing.
template <class B, class T>
concept BlockOf = std::same_as<std::remove_const_t<B>, T>;

template <class V, BlockOf<SettingsData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("isSound"sv, b.isSound);
  v("isVibration"sv, b.isVibration);
}

template <class V, BlockOf<GameStateData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("currentState"sv, b.currentState);
}

template <class V, BlockOf<CoinData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("current_diamonds"sv, b.current_diamonds);
  v("diamondsToAdd"sv, b.diamondsToAdd);
  v("currentSkinMintIndex"sv, b.currentSkinMintIndex);
  v("currentColaIndex"sv, b.currentColaIndex);
  v("diamondCollectedPerLevel"sv, b.diamondCollectedPerLevel);
  v("progress_diamond"sv, b.progress_diamond);
  v("fillPrev"sv, b.fillPrev);
  v("fillCurrent"sv, b.fillCurrent);
  v("DiamondCost"sv, b.DiamondCost);
  v("DiamondLvl"sv, b.DiamondLvl);
  v("MintCost"sv, b.MintCost);
  v("MintLvl"sv, b.MintLvl);
  v("goalMultiplier"sv, b.goalMultiplier);
  v("unlockedMints"sv, b.unlockedMints);
  v("unlockedColas"sv, b.unlockedColas);
  v("enabledCola"sv, b.enabledCola);
  v("enabledMint"sv, b.enabledMint);
}

template <class V, BlockOf<LevelData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("currentLevel"sv, b.currentLevel);
  v("continousLevel"sv, b.continousLevel);
  v("maxLevel"sv, b.maxLevel);
}

template <class V, BlockOf<ScoreData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("score"sv, b.score);
  v("highscore"sv, b.highscore);
}

template <class V, BlockOf<UIData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("uiPanels"sv, b.uiPanels);
  v("currentlyActivePanel"sv, b.currentlyActivePanel);
}

template <class V, BlockOf<PlayerData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("isPlayerDead"sv, b.isPlayerDead);
  v("currentPlayerPos"sv, b.currentPlayerPos);
  v("buildingPieces"sv, b.buildingPieces);
  v("isMouseDown"sv, b.isMouseDown);
  v("PosDiff"sv, b.PosDiff);
  v("forceMult"sv, b.forceMult);
  v("speed"sv, b.speed);
  v("origSpeed"sv, b.origSpeed);
  v("playerBalls"sv, b.playerBalls);
  v("shape"sv, b.shape);
  v("isShapeDestroy"sv, b.isShapeDestroy);
  v("isShapeShrink"sv, b.isShapeShrink);
}

template <class V, BlockOf<ControllerData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("isJump"sv, b.isJump);
  v("isPointerOverMarket"sv, b.isPointerOverMarket);
}

template <class V, BlockOf<EffectData> B>
void visitFields(V&& v, B& b) {
  using namespace std::string_view_literals;
  v("acClear"sv, b.acClear);
  v("acDiamondSoda"sv, b.acDiamondSoda);
  v("acDiamond"sv, b.acDiamond);
  v("acMultipler"sv, b.acMultipler);
  v("acCountPositive"sv, b.acCountPositive);
  v("acCountNegative"sv, b.acCountNegative);
  v("acUpgrade"sv, b.acUpgrade);
  v("acSkinPurchase"sv, b.acSkinPurchase);
  v("acClick"sv, b.acClick);
  v("acBigSodaExplode"sv, b.acBigSodaExplode);
}

// The name of a block's type, which is also its key in the store.
template <class B>
inline constexpr std::string_view kBlockName = {};
template <>
inline constexpr std::string_view kBlockName<SettingsData> = "SettingsData";
template <>
inline constexpr std::string_view kBlockName<GameStateData> = "GameStateData";
template <>
inline constexpr std::string_view kBlockName<CoinData> = "CoinData";
template <>
inline constexpr std::string_view kBlockName<LevelData> = "LevelData";
template <>
inline constexpr std::string_view kBlockName<ScoreData> = "ScoreData";
template <>
inline constexpr std::string_view kBlockName<UIData> = "UIData";
template <>
inline constexpr std::string_view kBlockName<PlayerData> = "PlayerData";
template <>
inline constexpr std::string_view kBlockName<ControllerData> = "ControllerData";
template <>
inline constexpr std::string_view kBlockName<EffectData> = "EffectData";

// Every block of the facade, in the order the blocks are created.
template <class V>
void visitBlocks(V&& v, const Data& data) {
  v(kBlockName<SettingsData>, data.SettingsData());
  v(kBlockName<GameStateData>, data.GameStateData());
  v(kBlockName<CoinData>, data.CoinData());
  v(kBlockName<LevelData>, data.LevelData());
  v(kBlockName<ScoreData>, data.ScoreData());
  v(kBlockName<UIData>, data.UIData());
  v(kBlockName<PlayerData>, data.PlayerData());
  v(kBlockName<ControllerData>, data.ControllerData());
  v(kBlockName<EffectData>, data.EffectData());
}

}  // namespace fizzrun

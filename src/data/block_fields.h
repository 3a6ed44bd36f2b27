#pragma once
// The one description of the blocks' fields, kept beside the blocks, in the same schema as the
// components': storage writes and reads them through it in declaration order, and the headless
// driver dumps, sets and expects them by name (platform::recordFields<Block>()).
#include <string_view>

#include "data/blocks.h"
#include "data/data.h"
#include "platform/content/schema.h"

namespace fizzrun {

// Each block's fields, in declaration order.
void describe(platform::Schema<SettingsData>& s);
void describe(platform::Schema<GameStateData>& s);
void describe(platform::Schema<CoinData>& s);
void describe(platform::Schema<LevelData>& s);
void describe(platform::Schema<ScoreData>& s);
void describe(platform::Schema<UIData>& s);
void describe(platform::Schema<PlayerData>& s);
void describe(platform::Schema<ControllerData>& s);
void describe(platform::Schema<EffectData>& s);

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

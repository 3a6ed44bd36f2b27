#pragma once
// The facade every component keeps to reach the shared blocks. All facades share one set of
// blocks, created with the first facade and kept for the whole run of the app, so values survive
// scene reloads and a write through one facade is seen through every other at once.
#include "data/blocks.h"

namespace fizzrun {

class Data {
 public:
  Data();

  // The accessors are named after the blocks: data.CoinData().current_diamonds = 5;
  fizzrun::SettingsData& SettingsData() const { return settingsData_; }
  fizzrun::GameStateData& GameStateData() const { return gameStateData_; }
  fizzrun::CoinData& CoinData() const { return coinData_; }
  fizzrun::LevelData& LevelData() const { return levelData_; }
  fizzrun::ScoreData& ScoreData() const { return scoreData_; }
  fizzrun::UIData& UIData() const { return uiData_; }
  fizzrun::PlayerData& PlayerData() const { return playerData_; }
  fizzrun::ControllerData& ControllerData() const { return controllerData_; }
  fizzrun::EffectData& EffectData() const { return effectData_; }

 private:
  fizzrun::SettingsData& settingsData_;
  fizzrun::GameStateData& gameStateData_;
  fizzrun::CoinData& coinData_;
  fizzrun::LevelData& levelData_;
  fizzrun::ScoreData& scoreData_;
  fizzrun::UIData& uiData_;
  fizzrun::PlayerData& playerData_;
  fizzrun::ControllerData& controllerData_;
  fizzrun::EffectData& effectData_;
};

}  // namespace fizzrun

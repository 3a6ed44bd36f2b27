#include "data/data.h"

namespace fizzrun {
namespace {

// Members are constructed in declaration order, which is the order the blocks come into being.
struct BlockSet {
  SettingsData settingsData;
  GameStateData gameStateData;
  CoinData coinData;
  LevelData levelData;
  ScoreData scoreData;
  UIData uiData;
  PlayerData playerData;
  ControllerData controllerData;
  EffectData effectData;
};

// Deliberately never freed: components that outlive the scenes may still reach the blocks while
// statics are being torn down at exit.
BlockSet& blockSet() {
  static BlockSet* const set = new BlockSet();
  return *set;
}

}  // namespace

Data::Data()
    : settingsData_(blockSet().settingsData),
      gameStateData_(blockSet().gameStateData),
      coinData_(blockSet().coinData),
      levelData_(blockSet().levelData),
      scoreData_(blockSet().scoreData),
      uiData_(blockSet().uiData),
      playerData_(blockSet().playerData),
      controllerData_(blockSet().controllerData),
      effectData_(blockSet().effectData) {}

}  // namespace fizzrun

/*
 * Ties the fields of the nine shared blocks to text names, so that storage and the headless driver
 * can walk a block without knowing its type. The overloads share no state; the block type in the
 * schema argument picks the one that runs. Each list must follow the member order in blocks.h,
 * since stored records depend on it. DataManager's LoadAllData and SaveAllData cover the settings,
 * coin, level and score blocks; the others are described here too, but those two calls pass them
 * by.
 */
#include "data/block_fields.h"

namespace fizzrun {

void describe(platform::Schema<SettingsData>& s) {
  s.field("isSound", &SettingsData::isSound);
  s.field("isVibration", &SettingsData::isVibration);
}

void describe(platform::Schema<GameStateData>& s) {
  s.field("currentState", &GameStateData::currentState);
}

// The names are plain string literals, so renaming a C++ member does not change the name used
// here. A new member goes at the same place in this list as in the struct.
void describe(platform::Schema<CoinData>& s) {
  s.field("current_diamonds", &CoinData::current_diamonds);
  s.field("diamondsToAdd", &CoinData::diamondsToAdd);
  s.field("currentSkinMintIndex", &CoinData::currentSkinMintIndex);
  s.field("currentColaIndex", &CoinData::currentColaIndex);
  s.field("diamondCollectedPerLevel", &CoinData::diamondCollectedPerLevel);
  s.field("progress_diamond", &CoinData::progress_diamond);
  s.field("fillPrev", &CoinData::fillPrev);
  s.field("fillCurrent", &CoinData::fillCurrent);
  s.field("DiamondCost", &CoinData::DiamondCost);
  s.field("DiamondLvl", &CoinData::DiamondLvl);
  s.field("MintCost", &CoinData::MintCost);
  s.field("MintLvl", &CoinData::MintLvl);
  s.field("goalMultiplier", &CoinData::goalMultiplier);
  // DataManager sets flag 1 in both lists before it loads, so a stored list replaces that default,
  // possibly with a different length.
  s.field("unlockedMints", &CoinData::unlockedMints);
  s.field("unlockedColas", &CoinData::unlockedColas);
  // None is no skin: a stored None is refused like a number no skin has.
  s.field("enabledCola", &CoinData::enabledCola, platform::Bound::atLeast(1));
  // With this bound 0 is refused and 1 is the lowest value accepted.
  s.field("enabledMint", &CoinData::enabledMint, platform::Bound::atLeast(1));
}

void describe(platform::Schema<LevelData>& s) {
  s.field("currentLevel", &LevelData::currentLevel);
  s.field("continousLevel", &LevelData::continousLevel);
  s.field("maxLevel", &LevelData::maxLevel);
}

void describe(platform::Schema<ScoreData>& s) {
  s.field("score", &ScoreData::score);
  s.field("highscore", &ScoreData::highscore);
}

void describe(platform::Schema<UIData>& s) {
  // These are references to scene objects, filled at run time by the panel registry.
  s.field("uiPanels", &UIData::uiPanels);
  s.field("currentlyActivePanel", &UIData::currentlyActivePanel);
}

void describe(platform::Schema<PlayerData>& s) {
  s.field("isPlayerDead", &PlayerData::isPlayerDead);
  s.field("currentPlayerPos", &PlayerData::currentPlayerPos);
  s.field("buildingPieces", &PlayerData::buildingPieces);
  s.field("isMouseDown", &PlayerData::isMouseDown);
  s.field("PosDiff", &PlayerData::PosDiff);
  s.field("forceMult", &PlayerData::forceMult);
  s.field("speed", &PlayerData::speed);
  s.field("origSpeed", &PlayerData::origSpeed);
  s.field("playerBalls", &PlayerData::playerBalls);
  s.field("shape", &PlayerData::shape);
  s.field("isShapeDestroy", &PlayerData::isShapeDestroy);
  s.field("isShapeShrink", &PlayerData::isShapeShrink);
}

void describe(platform::Schema<ControllerData>& s) {
  s.field("isJump", &ControllerData::isJump);
  s.field("isPointerOverMarket", &ControllerData::isPointerOverMarket);
}

// A flag set by name through this list is a sound request like one raised by game code.
void describe(platform::Schema<EffectData>& s) {
  s.field("acClear", &EffectData::acClear);
  s.field("acDiamondSoda", &EffectData::acDiamondSoda);
  s.field("acDiamond", &EffectData::acDiamond);
  s.field("acMultipler", &EffectData::acMultipler);
  s.field("acCountPositive", &EffectData::acCountPositive);
  s.field("acCountNegative", &EffectData::acCountNegative);
  s.field("acUpgrade", &EffectData::acUpgrade);
  s.field("acSkinPurchase", &EffectData::acSkinPurchase);
  s.field("acClick", &EffectData::acClick);
  s.field("acBigSodaExplode", &EffectData::acBigSodaExplode);
}

}  // namespace fizzrun

#pragma once
// The nine shared data blocks. Plain records: components read and write the fields directly.
// Field order matters: stored records list the fields in declaration order.
#include <cstdint>
#include <vector>

#include "data/game_data_types.h"
#include "platform/core/math.h"
#include "platform/scene/handle.h"

namespace fizzrun {

struct SettingsData {
  bool isSound = false;
  bool isVibration = false;
};

struct GameStateData {
  GameDataTypes::GameState currentState = GameDataTypes::GameState::None;
};

struct CoinData {
  float current_diamonds = 0.0f;
  float diamondsToAdd = 0.0f;
  std::int32_t currentSkinMintIndex = 0;
  std::int32_t currentColaIndex = 0;
  float diamondCollectedPerLevel = 0.0f;
  float progress_diamond = 0.0f;
  float fillPrev = 0.0f;
  float fillCurrent = 0.0f;
  std::int32_t DiamondCost = 0;
  std::int32_t DiamondLvl = 0;
  std::int32_t MintCost = 0;
  std::int32_t MintLvl = 0;
  std::int32_t goalMultiplier = 0;
  // Owned skins, indexed by skin value. A stored record may bring another length.
  std::vector<bool> unlockedMints =
      std::vector<bool>(platform::enumCount<GameDataTypes::MintVariants>, false);
  std::vector<bool> unlockedColas =
      std::vector<bool>(platform::enumCount<GameDataTypes::ColaVariants>, false);
  GameDataTypes::ColaVariants enabledCola = GameDataTypes::ColaVariants::Cola;
  GameDataTypes::MintVariants enabledMint = GameDataTypes::MintVariants::Mint;
};

struct LevelData {
  std::int32_t currentLevel = 0;
  std::int32_t continousLevel = 0;
  std::int32_t maxLevel = 31;
};

struct ScoreData {
  std::int32_t score = 0;
  std::int32_t highscore = 0;
};

struct UIData {
  // Indexed by UIPanel value once the panel registry has filled it.
  std::vector<platform::ObjectRef> uiPanels;
  GameDataTypes::UIPanel currentlyActivePanel = GameDataTypes::UIPanel::None;
};

struct PlayerData {
  bool isPlayerDead = false;
  platform::Vec3 currentPlayerPos{0.0f, 0.0f, 0.0f};
  std::vector<platform::ObjectRef> buildingPieces;
  bool isMouseDown = false;
  float PosDiff = 0.0f;
  float forceMult = 0.0f;
  float speed = 0.0f;
  float origSpeed = 0.0f;
  std::int32_t playerBalls = 1;
  GameDataTypes::ShapeMode shape = GameDataTypes::ShapeMode::Cube;
  bool isShapeDestroy = false;
  bool isShapeShrink = false;
};

struct ControllerData {
  bool isJump = false;
  bool isPointerOverMarket = false;
};

// One-shot sound requests: raised by anyone, played and lowered by the sound cue player.
struct EffectData {
  bool acClear = false;
  bool acDiamondSoda = false;
  bool acDiamond = false;
  bool acMultipler = false;
  bool acCountPositive = false;
  bool acCountNegative = false;
  bool acUpgrade = false;
  bool acSkinPurchase = false;
  bool acClick = false;
  bool acBigSodaExplode = false;
};

}  // namespace fizzrun

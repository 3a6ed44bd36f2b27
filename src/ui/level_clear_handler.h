#pragma once
// The level-clear panel's reward: computed and paid once per scene, on the panel's first
// activation, from the diamonds picked up, the upgrade's multiplier and the zone the fizz reached,
// never less than the level's minimum; shown as "+" and the amount, with the gift button after
// every fifth clear and the skin-progress button after the others. The screen flow that opens the
// panel saves the reward in one batch with the level's advance.
#include <cstdint>
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace fizzrun {

class LevelClearHandler : public platform::Component {
 public:
  // Both tables end here: clears past the 50th pay the last minimum, upgrade levels past 49 the
  // last multiplier.
  static constexpr int kTableLength = 50;
  // Every fifth clear opens the chests.
  static constexpr int kGiftEvery = 5;

  // Settings.
  platform::Ref<platform::Text> _diamondT;
  platform::ObjectRef SkinProgressButton;
  platform::ObjectRef GiftButton;

  // State: the tables, filled before the first payment.
  std::vector<std::int32_t> MinimumReward;
  std::vector<float> DiamondMultiplier;
  bool isSkipOnce = false;

  static void describe(platform::Schema<LevelClearHandler>& s);
  void onActivate() override;

  void ShowPrize();
  void ShowSkinProgress();
  void playClickSound();
  void SetPanel(GameDataTypes::UIPanel panel);
  platform::Object* GetUIPanel(GameDataTypes::UIPanel panel) const;

  // The tables' entries.
  static std::vector<std::int32_t> MinimumRewardTable();
  static std::vector<float> DiamondMultiplierTable();
  // The reward before the minimum, rounded down: multiplier x collected x goal / 3, in floats.
  static float RewardOf(float multiplier, float collected, std::int32_t goalMultiplier);

  // The reward's minimum for this many levels cleared and the multiplier of this upgrade level,
  // each held inside its table.
  std::int32_t MinimumFor(std::int32_t levelsCleared) const;
  float MultiplierFor(std::int32_t diamondLvl) const;

  // Pays the level's reward into CoinData.diamondsToAdd and the balance (announced, unsaved).
  void PayReward();
  // The label and the one follow-up button.
  void UpdateLogic();
  void ResetButtons();

 private:
  Data data;
};

}  // namespace fizzrun

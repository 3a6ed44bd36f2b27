/*
 * Pays the reward for a finished level and draws the panel around it. The first activation builds
 * the two tables, turns the run's counters in CoinData into a payment and raises the clear
 * effect's flag; later ones only redraw. diamondsToAdd carries the amount from the payment to the
 * label, so paying has to come before drawing. The two button handlers then record and show the
 * panel that follows.
 */
#include "ui/level_clear_handler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/panel_registry.h"
#include "data/skin_rules.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/services/haptics.h"
#include "ui/converter_helper.h"

namespace fizzrun {

using GameDataTypes::UIPanel;

void LevelClearHandler::describe(platform::Schema<LevelClearHandler>& s) {
  s.setting("_diamondT", &LevelClearHandler::_diamondT);
  s.setting("SkinProgressButton", &LevelClearHandler::SkinProgressButton);
  s.setting("GiftButton", &LevelClearHandler::GiftButton);
  s.state("isSkipOnce", &LevelClearHandler::isSkipOnce);
  s.operation("ShowPrize", &LevelClearHandler::ShowPrize);
  s.operation("ShowSkinProgress", &LevelClearHandler::ShowSkinProgress);
  s.operation("playClickSound", &LevelClearHandler::playClickSound);
}

std::vector<std::int32_t> LevelClearHandler::MinimumRewardTable() {
  // Runs of ten (nine for the third) climbing by a larger step each.
  struct Run {
    int entries;
    std::int32_t step;
  };
  // The runs give 30 to 57, 62 to 107, 114 to 170, 180 to 280 and 295 to 430; their lengths add up
  // to kTableLength.
  constexpr Run runs[] = {{10, 3}, {10, 5}, {9, 7}, {11, 10}, {10, 15}};
  std::vector<std::int32_t> table;
  table.reserve(kTableLength);
  std::int32_t value = 30;
  for (const Run& run : runs)
    for (int i = 0; i < run.entries; ++i) {
      // Each run starts one of its own steps above the last entry of the run before.
      if (!table.empty()) value += run.step;
      table.push_back(value);
    }
  return table;
}

std::vector<float> LevelClearHandler::DiamondMultiplierTable() {
  std::vector<float> table;
  table.reserve(kTableLength);
  // Upgrade levels 0 to 9 give 1 to 10, then each adds a half: level 10 gives 10.5 and level 49
  // gives 30.
  for (int i = 0; i < kTableLength; ++i)
    table.push_back(i < 10 ? static_cast<float>(i + 1) : 10.0f + 0.5f * static_cast<float>(i - 9));
  return table;
}

// The floor comes once, after the division, so less than one diamond is lost: 2 x 25 x 4 is 200,
// and a third of that floors to 66.
float LevelClearHandler::RewardOf(float multiplier, float collected, std::int32_t goalMultiplier) {
  const float product = multiplier * collected * static_cast<float>(goalMultiplier);
  return std::floor(product / 3.0f);
}

std::int32_t LevelClearHandler::MinimumFor(std::int32_t levelsCleared) const {
  if (MinimumReward.empty()) return 0;
  const auto last = static_cast<std::int32_t>(MinimumReward.size()) - 1;
  // The first clear reads entry 0, hence the shift by one; a count of 0 gives -1, which the clamp
  // raises to 0 before the index turns unsigned.
  return MinimumReward[static_cast<std::size_t>(std::clamp(levelsCleared - 1, 0, last))];
}

float LevelClearHandler::MultiplierFor(std::int32_t diamondLvl) const {
  if (DiamondMultiplier.empty()) return 0.0f;
  const auto last = static_cast<std::int32_t>(DiamondMultiplier.size()) - 1;
  return DiamondMultiplier[static_cast<std::size_t>(std::clamp(diamondLvl, 0, last))];
}

void LevelClearHandler::onActivate() {
  // The first activation comes after the level is cleared: it pays, and every later one only
  // redraws from the stored reward.
  if (!isSkipOnce) {
    // An empty table makes its lookup return 0, so both are filled before PayReward reads them.
    MinimumReward = MinimumRewardTable();
    DiamondMultiplier = DiamondMultiplierTable();
    PayReward();
    UpdateLogic();
    platform::haptics().impact(platform::HapticImpact::Medium);
    data.EffectData().acClear = true;
  } else {
    UpdateLogic();
  }
  isSkipOnce = true;
}

void LevelClearHandler::PayReward() {
  CoinData& coins = data.CoinData();
  const std::int32_t level = data.LevelData().continousLevel;
  const float multiplier = MultiplierFor(coins.DiamondLvl);
  // Kept only for the log below: this is the value before the division by 3 and the floor, not the
  // amount paid.
  const float product =
      multiplier * coins.diamondCollectedPerLevel * static_cast<float>(coins.goalMultiplier);
  const float reward = RewardOf(multiplier, coins.diamondCollectedPerLevel, coins.goalMultiplier);
  coins.diamondsToAdd = reward;
  const std::int32_t minimum = MinimumFor(level);
  // On the fifth clear the minimum is 42: a reward of 66 is paid as it is, one of 20 becomes 42,
  // and a tie pays the same either way.
  if (reward > static_cast<float>(minimum)) {
    SkinRules::SetDiamondsUnsaved(coins.current_diamonds + reward);
    platform::log::debug("LevelClear Not Minimum: " + ConverterHelper::plainText(reward) +
                         " Level: " + std::to_string(level));
  } else {
    coins.diamondsToAdd = static_cast<float>(minimum);
    platform::log::debug("LevelClear Minimum: " + std::to_string(minimum) +
                         " Level: " + std::to_string(level));
    SkinRules::SetDiamondsUnsaved(coins.current_diamonds + static_cast<float>(minimum));
  }
  platform::log::debug("diamondCollectedPerLevel: " +
                       ConverterHelper::plainText(coins.diamondCollectedPerLevel));
  platform::log::debug("DiamondMultiplierTotal: " + ConverterHelper::plainText(product));
  platform::log::debug("GoalMultiplier: " + std::to_string(coins.goalMultiplier));
  platform::log::debug("ForceMult: " + ConverterHelper::plainText(data.PlayerData().forceMult));
  platform::log::debug("DiamondMultiplier: " + ConverterHelper::plainText(multiplier));
}

void LevelClearHandler::UpdateLogic() {
  if (_diamondT) _diamondT->text = "+" + ConverterHelper::plainText(data.CoinData().diamondsToAdd);
  // Both go off first, so a redraw after the level count has changed cannot leave two buttons up.
  ResetButtons();
  const platform::ObjectRef& shown =
      data.LevelData().continousLevel % kGiftEvery == 0 ? GiftButton : SkinProgressButton;
  if (shown) shown->setActive(true);
}

void LevelClearHandler::ResetButtons() {
  if (GiftButton) GiftButton->setActive(false);
  if (SkinProgressButton) SkinProgressButton->setActive(false);
}

void LevelClearHandler::ShowPrize() {
  playClickSound();
  // The level-clear panel stays underneath.
  SetPanel(UIPanel::GiftsPanel);
  PanelRegistry::Show(UIPanel::GiftsPanel);
}

void LevelClearHandler::ShowSkinProgress() {
  playClickSound();
  SetPanel(UIPanel::SkinProgressPanel);
  PanelRegistry::Show(UIPanel::SkinProgressPanel);
}

void LevelClearHandler::playClickSound() { data.EffectData().acClick = true; }

// Only records the panel as current; it comes on screen through the PanelRegistry::Show call that
// both button handlers make next.
void LevelClearHandler::SetPanel(UIPanel panel) { data.UIData().currentlyActivePanel = panel; }

platform::Object* LevelClearHandler::GetUIPanel(UIPanel panel) const {
  return PanelRegistry::Get(panel);
}

}  // namespace fizzrun

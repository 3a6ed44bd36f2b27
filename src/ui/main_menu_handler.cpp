#include "ui/main_menu_handler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/skin_rules.h"
#include "platform/scene/object.h"
#include "platform/services/haptics.h"

namespace fizzrun {

void MainMenuHandler::describe(platform::Schema<MainMenuHandler>& s) {
  s.setting("MintOpen", &MainMenuHandler::MintOpen);
  s.setting("MintClose", &MainMenuHandler::MintClose);
  s.setting("DiamondOpen", &MainMenuHandler::DiamondOpen);
  s.setting("DiamondClose", &MainMenuHandler::DiamondClose);
  s.setting("MintLvl", &MainMenuHandler::MintLvl);
  s.setting("MintCost", &MainMenuHandler::MintCost);
  s.setting("DiamondLvl", &MainMenuHandler::DiamondLvl);
  s.setting("DiamondCost", &MainMenuHandler::DiamondCost);
  s.setting("MintLvlc", &MainMenuHandler::MintLvlc);
  s.setting("MintCostc", &MainMenuHandler::MintCostc);
  s.setting("DiamondLvlc", &MainMenuHandler::DiamondLvlc);
  s.setting("DiamondCostc", &MainMenuHandler::DiamondCostc);
  // The price of a level is read from the list by index.
  s.setting("Cost", &MainMenuHandler::Cost, platform::Bound::atLeast(0).withItems(1));
  s.operation("UpgradeMint", &MainMenuHandler::UpgradeMint);
  s.operation("UpgradeDiamond", &MainMenuHandler::UpgradeDiamond);
  s.operation("UpdateText", &MainMenuHandler::UpdateText);
}

void MainMenuHandler::onActivate() {
  // Drawn as the menu comes on screen, so its first frame shows one look of each.
  UpdateText();
  ShowLooks();
}

void MainMenuHandler::onSetUp() {
  // The level-clear reward counts the diamonds picked up from here on.
  data.CoinData().diamondCollectedPerLevel = 0.0f;
}

void MainMenuHandler::onStep() { ShowLooks(); }

void MainMenuHandler::ShowLooks() {
  const CoinData& coins = data.CoinData();
  ShowLook(MintOpen.get(), MintClose.get(),
           MintCanRise() && coins.current_diamonds >= static_cast<float>(coins.MintCost));
  ShowLook(DiamondOpen.get(), DiamondClose.get(),
           coins.current_diamonds >= static_cast<float>(coins.DiamondCost));
}

std::int32_t MainMenuHandler::Price(std::int32_t level) const {
  // Without a list nothing is for sale.
  if (Cost.empty()) return std::numeric_limits<std::int32_t>::max();
  const std::size_t last = Cost.size() - 1;
  return Cost[std::min(static_cast<std::size_t>(std::max(level, 0)), last)];
}

bool MainMenuHandler::MintCanRise() const { return data.CoinData().MintLvl + 1 < kMostBalls; }

void MainMenuHandler::UpdateText() {
  CoinData& coins = data.CoinData();
  coins.MintCost = Price(coins.MintLvl);
  ShowLabels(MintLvl.get(), MintLvlc.get(), MintCost.get(), MintCostc.get(), coins.MintLvl,
             coins.MintCost);
  coins.DiamondCost = Price(coins.DiamondLvl);
  ShowLabels(DiamondLvl.get(), DiamondLvlc.get(), DiamondCost.get(), DiamondCostc.get(),
             coins.DiamondLvl, coins.DiamondCost);
}

void MainMenuHandler::UpgradeMint() {
  CoinData& coins = data.CoinData();
  if (!MintCanRise() || !Upgrade(coins.MintLvl, coins.MintCost)) return;
  // The run about to start, within the ball count's bound.
  data.PlayerData().playerBalls = std::clamp(coins.MintLvl + 1, 1, kMostBalls);
  ShowLabels(MintLvl.get(), MintLvlc.get(), MintCost.get(), MintCostc.get(), coins.MintLvl,
             coins.MintCost);
}

void MainMenuHandler::UpgradeDiamond() {
  CoinData& coins = data.CoinData();
  if (!Upgrade(coins.DiamondLvl, coins.DiamondCost)) return;
  ShowLabels(DiamondLvl.get(), DiamondLvlc.get(), DiamondCost.get(), DiamondCostc.get(),
             coins.DiamondLvl, coins.DiamondCost);
}

bool MainMenuHandler::Upgrade(std::int32_t& level, std::int32_t& cost) {
  CoinData& coins = data.CoinData();
  const std::int32_t price = Price(level);
  // The button shows only when the balance covers the price; a call without it buys nothing.
  if (coins.current_diamonds < static_cast<float>(price)) return false;
  // The new level first, so the one save of the payment holds it too: a retry or a quit after
  // it keeps both or neither.
  level += 1;
  cost = Price(level);
  SkinRules::SetDiamonds(coins.current_diamonds - static_cast<float>(price));
  platform::haptics().impact(platform::HapticImpact::Medium);
  data.EffectData().acUpgrade = true;
  return true;
}

void MainMenuHandler::ShowLabels(platform::Text* level, platform::Text* levelc, platform::Text* cost,
                                 platform::Text* costc, std::int32_t upgradeLevel,
                                 std::int32_t price) {
  // Levels count from 0; the menu shows them from 1.
  const std::string levelText = std::to_string(static_cast<std::int64_t>(upgradeLevel) + 1);
  const std::string priceText = std::to_string(price);
  for (platform::Text* label : {level, levelc})
    if (label) label->text = levelText;
  for (platform::Text* label : {cost, costc})
    if (label) label->text = priceText;
}

void MainMenuHandler::ShowLook(platform::Object* open, platform::Object* close, bool affordable) {
  if (open) open->setActive(affordable);
  if (close) close->setActive(!affordable);
}

}  // namespace fizzrun

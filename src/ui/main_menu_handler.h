#pragma once
// The main menu's upgrades, bought with diamonds from one price list: the candy upgrade gives the
// run about to start one more ball per level, the diamond upgrade raises the level-clear reward's
// multiplier. Each shows its open look while the balance covers its price, its closed look
// otherwise. Levels and prices live in CoinData; the labels are redrawn from it.
#include <cstdint>
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace fizzrun {

class MainMenuHandler : public platform::Component {
 public:
  // The most balls a run can start with: the ball count's bound.
  static constexpr std::int32_t kMostBalls = 1000;

  // Settings.
  platform::ObjectRef MintOpen;
  platform::ObjectRef MintClose;
  platform::ObjectRef DiamondOpen;
  platform::ObjectRef DiamondClose;
  platform::Ref<platform::Text> MintLvl;  // the open looks' labels
  platform::Ref<platform::Text> MintCost;
  platform::Ref<platform::Text> DiamondLvl;
  platform::Ref<platform::Text> DiamondCost;
  platform::Ref<platform::Text> MintLvlc;  // the closed looks' labels, the same texts
  platform::Ref<platform::Text> MintCostc;
  platform::Ref<platform::Text> DiamondLvlc;
  platform::Ref<platform::Text> DiamondCostc;
  std::vector<std::int32_t> Cost;  // entry n: the price from level n to n + 1, for both

  static void describe(platform::Schema<MainMenuHandler>& s);
  void onActivate() override;
  void onSetUp() override;
  void onStep() override;

  void UpgradeMint();
  void UpgradeDiamond();
  void UpdateText();

  // The price at upgrade level `level`: the list's entry, held at the last one past its end.
  std::int32_t Price(std::int32_t level) const;
  // The candy upgrade is for sale: its next level still adds a ball within the bound.
  bool MintCanRise() const;

 private:
  // Buys one level: true when the balance covered `price` and the level rose, the payment and
  // the new level saved together.
  bool Upgrade(std::int32_t& level, std::int32_t& cost);
  void ShowLabels(platform::Text* level, platform::Text* levelc, platform::Text* cost,
                  platform::Text* costc, std::int32_t upgradeLevel, std::int32_t price);
  // Each upgrade's open look while the balance covers its price, else its closed look.
  void ShowLooks();
  void ShowLook(platform::Object* open, platform::Object* close, bool affordable);

  Data data;
};

}  // namespace fizzrun

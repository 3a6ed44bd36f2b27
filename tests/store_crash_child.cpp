// Saves into the store at argv[1] as fast as it can until it is killed, each time with a higher
// counter, and prints every counter once its save has returned. The counter goes on from the one
// already stored, so one store can be killed over and over.
//
//   fizzrun_store_crash_child STORE        saves the coin block alone
//   fizzrun_store_crash_child STORE all    saves the four loaded blocks with SaveAllData
//   fizzrun_store_crash_child STORE upgrade
//                                          buys diamond upgrades at the main menu, printing
//                                          each new level once the upgrade has returned
//
// Every counted field follows the counter, so a record mixed from two saves shows, and so do
// blocks on disk that came from two different saves.
#include <cstdio>
#include <string>
#include <string_view>

#include "data/blocks.h"
#include "data/data.h"
#include "data/data_manager.h"
#include "data/save_persistence.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"
#include "unit/store_crash_upgrades.h"
#include "ui/main_menu_handler.h"

namespace {

// Upgrades until killed; a fresh store first gets the balance they are paid from.
[[noreturn]] void buyUpgrades(fizzrun::CoinData& coins) {
  if (coins.DiamondLvl == 0) {
    coins.current_diamonds = fizzrun_test::kUpgradeBalance;
    fizzrun::SavePersistence::SaveDataObject(coins);
  }
  platform::FrameLoop loop;
  fizzrun::MainMenuHandler& menu =
      loop.scene().createObject("Main Menu").addComponent<fizzrun::MainMenuHandler>();
  menu.Cost.assign(fizzrun_test::kUpgradeCost.begin(), fizzrun_test::kUpgradeCost.end());
  for (;;) {
    menu.UpgradeDiamond();
    std::printf("%d\n", coins.DiamondLvl);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && mode != "all" && mode != "upgrade")) {
    std::fprintf(stderr, "usage: %s <store path> [all|upgrade]\n", argv[0]);
    return 2;
  }
  const bool allBlocks = mode == "all";
  platform::installKeyValueStore(platform::openSqliteStore(argv[1]));
  fizzrun::Data data;
  fizzrun::CoinData& coins = data.CoinData();
  fizzrun::SavePersistence::LoadDataObject(coins);
  if (mode == "upgrade") buyUpgrades(coins);
  fizzrun::DataManager manager;
  for (std::int32_t counter = coins.DiamondCost + 1;; ++counter) {
    coins.DiamondCost = counter;
    coins.MintCost = fizzrun::kStoredCounterMax - counter;
    coins.current_diamonds = static_cast<float>(counter);
    for (std::size_t i = 0; i < coins.unlockedMints.size(); ++i)
      coins.unlockedMints[i] = ((counter >> i) & 1) != 0;
    if (allBlocks) {
      data.SettingsData().isSound = (counter & 1) != 0;
      data.SettingsData().isVibration = (counter & 2) != 0;
      data.LevelData().continousLevel = counter;
      data.ScoreData().score = counter;
      manager.SaveAllData();
    } else {
      fizzrun::SavePersistence::SaveDataObject(coins);
    }
    std::printf("%d\n", counter);
    std::fflush(stdout);
  }
}

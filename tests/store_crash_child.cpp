// Saves into the store at argv[1] as fast as it can until it is killed, each time with a higher
// counter, and prints every counter once its save has returned. The counter goes on from the one
// already stored, so one store can be killed over and over.
//
//   fizzrun_store_crash_child STORE        saves the coin block alone
//   fizzrun_store_crash_child STORE all    saves the four loaded blocks with SaveAllData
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
#include "platform/storage/key_value_store.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "all")) {
    std::fprintf(stderr, "usage: %s <store path> [all]\n", argv[0]);
    return 2;
  }
  const bool allBlocks = argc == 3;
  platform::installKeyValueStore(platform::openSqliteStore(argv[1]));
  fizzrun::Data data;
  fizzrun::CoinData& coins = data.CoinData();
  fizzrun::SavePersistence::LoadDataObject(coins);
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

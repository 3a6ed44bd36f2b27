// Saves the coin block into the store at argv[1] as fast as it can until it is killed, each time
// with a higher counter, and prints every counter once its save has returned. The counter goes
// on from the one already stored, so one store can be killed over and over.
//
// Every counted field follows the counter, so a record mixed from two saves shows.
#include <cstdio>
#include <string>

#include "data/blocks.h"
#include "data/data.h"
#include "data/save_persistence.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <store path>\n", argv[0]);
    return 2;
  }
  platform::installKeyValueStore(platform::openSqliteStore(argv[1]));
  fizzrun::Data data;
  fizzrun::CoinData& coins = data.CoinData();
  fizzrun::SavePersistence::LoadDataObject(coins);
  for (std::int32_t counter = coins.DiamondCost + 1;; ++counter) {
    coins.DiamondCost = counter;
    coins.MintCost = -counter;
    coins.current_diamonds = static_cast<float>(counter);
    for (std::size_t i = 0; i < coins.unlockedMints.size(); ++i)
      coins.unlockedMints[i] = ((counter >> i) & 1) != 0;
    fizzrun::SavePersistence::SaveDataObject(coins);
    std::printf("%d\n", counter);
    std::fflush(stdout);
  }
}

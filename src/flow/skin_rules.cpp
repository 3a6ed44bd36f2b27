// The rules for skins and balances: the setters that announce and save, the announcement of the
// stored state after a scene load, and the four unlocks.
#include "data/save_persistence.h"
#include "flow/game_state_manager.h"

namespace fizzrun {

using GameDataTypes::ColaVariants;
using GameDataTypes::MintVariants;

namespace {
// Real skins of a kind run 1..9; an unlock takes the skin after the counter's, counter + 2.
constexpr int kSkinsPerKind = 9;
}  // namespace

void GameStateManager::SetDiamonds(float diamonds) {
  CoinData& coins = data.CoinData();
  coins.current_diamonds = diamonds;
  diamondsChangedEvent().invoke(coins.current_diamonds);
  SavePersistence::SaveDataObject(coins);
}

void GameStateManager::SetProgressDiamonds(float diamonds) {
  CoinData& coins = data.CoinData();
  coins.progress_diamond = diamonds;
  // The counters on screen show the diamond balance, which has not changed.
  diamondsChangedEvent().invoke(coins.current_diamonds);
  SavePersistence::SaveDataObject(coins);
}

void GameStateManager::SetMintVariant(MintVariants mint) {
  data.CoinData().enabledMint = mint;
  mintChangedEvent().invoke(mint);
  storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(data.CoinData());
}

void GameStateManager::SetMintVariant(int mint) { SetMintVariant(static_cast<MintVariants>(mint)); }

void GameStateManager::SetColaVariant(ColaVariants cola) {
  data.CoinData().enabledCola = cola;
  colaChangedEvent().invoke(cola);
  storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(data.CoinData());
}

void GameStateManager::SetColaVariant(int cola) { SetColaVariant(static_cast<ColaVariants>(cola)); }

void GameStateManager::SetDefaults() {
  const CoinData& coins = data.CoinData();
  SetMintVariant(coins.enabledMint);
  SetColaVariant(coins.enabledCola);
  diamondsChangedEvent().invoke(coins.current_diamonds);
}

void GameStateManager::UnlockMintSkin() {
  CoinData& c = data.CoinData();
  Unlock(c.current_diamonds, c.currentSkinMintIndex, c.unlockedMints,
         &GameStateManager::SetDiamonds, &GameStateManager::SetMintVariant);
}

void GameStateManager::UnlockColaSkin() {
  CoinData& c = data.CoinData();
  Unlock(c.current_diamonds, c.currentColaIndex, c.unlockedColas, &GameStateManager::SetDiamonds,
         &GameStateManager::SetColaVariant);
}

void GameStateManager::UnlockMintProgressSkin() {
  CoinData& c = data.CoinData();
  Unlock(c.progress_diamond, c.currentSkinMintIndex, c.unlockedMints,
         &GameStateManager::SetProgressDiamonds, &GameStateManager::SetMintVariant);
}

void GameStateManager::UnlockColaProgressSkin() {
  CoinData& c = data.CoinData();
  Unlock(c.progress_diamond, c.currentColaIndex, c.unlockedColas,
         &GameStateManager::SetProgressDiamonds, &GameStateManager::SetColaVariant);
}

void GameStateManager::Unlock(float balance, std::int32_t& counter, std::vector<bool>& flags,
                              void (GameStateManager::*pay)(float),
                              void (GameStateManager::*select)(int)) {
  if (balance < diamondUnlockPrice) return;
  // With every skin of the kind owned there is no next one: nothing is bought or paid.
  if (counter < 0 || counter + 2 > kSkinsPerKind) return;
  ++counter;
  const int skin = counter + 1;
  // A stored record may bring a shorter flag array; it grows to hold the new skin.
  if (flags.size() <= static_cast<std::size_t>(skin))
    flags.resize(static_cast<std::size_t>(skin) + 1, false);
  flags[static_cast<std::size_t>(skin)] = true;
  (this->*pay)(balance - diamondUnlockPrice);
  storeUpdateEvent().invoke();
  (this->*select)(skin);
  data.EffectData().acSkinPurchase = true;
  SavePersistence::SaveDataObject(data.CoinData());
}

}  // namespace fizzrun

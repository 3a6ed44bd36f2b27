#include "data/skin_rules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "data/game_state_events.h"
#include "data/save_persistence.h"
#include "platform/core/log.h"

namespace fizzrun {

using GameDataTypes::ColaVariants;
using GameDataTypes::MintVariants;

namespace {

const float* sharedUnlockPrice = nullptr;

// One unlock: `balance` pays, `counter` and `flags` are the kind's, `pay` is the balance's
// setter and `select` the kind's select.
template <class Variant>
void Unlock(float price, float balance, std::int32_t& counter, std::vector<bool>& flags,
            void (*pay)(float), void (*select)(Variant)) {
  if (balance < price) return;
  // With every skin of the kind owned there is no next one: nothing is bought or paid.
  if (counter < 0 || counter + 2 > SkinRules::kSkinsPerKind) return;
  ++counter;
  const int skin = counter + 1;
  // A stored record may bring a shorter flag array; it grows to hold the new skin.
  if (flags.size() <= static_cast<std::size_t>(skin))
    flags.resize(static_cast<std::size_t>(skin) + 1, false);
  flags[static_cast<std::size_t>(skin)] = true;
  pay(balance - price);
  GameStateEvents::storeUpdateEvent().invoke();
  select(static_cast<Variant>(skin));
  Data data;
  data.EffectData().acSkinPurchase = true;
  SavePersistence::SaveDataObject(data.CoinData());
}

// A number no skin has (None, or one a binding or a script made up) selects nothing: it would be
// stored, refused at the next start, and the skins would fall back. One line says so.
template <class Variant>
bool namesASkin(Variant skin, std::string_view setter, std::string_view kind) {
  const int n = static_cast<int>(skin);
  if (n >= 1 && n <= SkinRules::kSkinsPerKind) return true;
  platform::log::error(std::string(setter) + ": " + std::to_string(n) + " names no " +
                       std::string(kind) + "; the selected one stays");
  return false;
}

}  // namespace

float SkinRules::UnlockPrice() { return sharedUnlockPrice ? *sharedUnlockPrice : 0.0f; }

void SkinRules::ShareUnlockPrice(const float* price) { sharedUnlockPrice = price; }

void SkinRules::SetDiamonds(float diamonds) {
  SetDiamondsUnsaved(diamonds);
  SavePersistence::SaveDataObject(Data().CoinData());
}

void SkinRules::SetDiamondsUnsaved(float diamonds) {
  CoinData& coins = Data().CoinData();
  coins.current_diamonds = diamonds;
  GameStateEvents::diamondsChangedEvent().invoke(coins.current_diamonds);
}

void SkinRules::SetProgressDiamonds(float diamonds) {
  CoinData& coins = Data().CoinData();
  coins.progress_diamond = diamonds;
  // The counters on screen show the diamond balance, which has not changed.
  GameStateEvents::diamondsChangedEvent().invoke(coins.current_diamonds);
  SavePersistence::SaveDataObject(coins);
}

void SkinRules::SetMintVariant(MintVariants mint) {
  if (!namesASkin(mint, "SetMintVariant", "candy skin")) return;
  CoinData& coins = Data().CoinData();
  coins.enabledMint = mint;
  GameStateEvents::mintChangedEvent().invoke(mint);
  GameStateEvents::storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(coins);
}

void SkinRules::SetColaVariant(ColaVariants cola) {
  if (!namesASkin(cola, "SetColaVariant", "bottle skin")) return;
  CoinData& coins = Data().CoinData();
  coins.enabledCola = cola;
  GameStateEvents::colaChangedEvent().invoke(cola);
  GameStateEvents::storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(coins);
}

void SkinRules::SetDefaults() {
  const CoinData& coins = Data().CoinData();
  SetMintVariant(coins.enabledMint);
  SetColaVariant(coins.enabledCola);
  GameStateEvents::diamondsChangedEvent().invoke(coins.current_diamonds);
}

void SkinRules::UnlockMintSkin(float price) {
  CoinData& c = Data().CoinData();
  Unlock(price, c.current_diamonds, c.currentSkinMintIndex, c.unlockedMints, &SetDiamonds,
         &SetMintVariant);
}

void SkinRules::UnlockColaSkin(float price) {
  CoinData& c = Data().CoinData();
  Unlock(price, c.current_diamonds, c.currentColaIndex, c.unlockedColas, &SetDiamonds,
         &SetColaVariant);
}

void SkinRules::UnlockMintProgressSkin(float price) {
  CoinData& c = Data().CoinData();
  Unlock(price, c.progress_diamond, c.currentSkinMintIndex, c.unlockedMints, &SetProgressDiamonds,
         &SetMintVariant);
}

void SkinRules::UnlockColaProgressSkin(float price) {
  CoinData& c = Data().CoinData();
  Unlock(price, c.progress_diamond, c.currentColaIndex, c.unlockedColas, &SetProgressDiamonds,
         &SetColaVariant);
}

}  // namespace fizzrun

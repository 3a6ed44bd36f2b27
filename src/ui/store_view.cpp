// The skin store's view: every redraw recomputes each skin's button (in use, owned or locked),
// the unlock buttons and their prices, and the previews from the coin block; the glow celebrates
// the skin an unlock adds.
#include <vector>

#include "data/skin_rules.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "ui/converter_helper.h"
#include "ui/ui_manager.h"

namespace fizzrun {

namespace {

// A kind has nine skins, 1..9; the lists and the stored flags may hold another number.
constexpr int kSkins = 9;

const platform::Color kPriceShown{1.0f, 1.0f, 1.0f, 1.0f};
const platform::Color kPriceDimmed{1.0f, 1.0f, 1.0f, 0.5f};

bool owns(const std::vector<bool>& flags, int skin) {
  return skin >= 0 && static_cast<std::size_t>(skin) < flags.size() &&
         flags[static_cast<std::size_t>(skin)];
}

// Bit k set: skin k is owned.
int ownedSkins(const std::vector<bool>& flags) {
  int mask = 0;
  for (int k = 1; k <= kSkins; ++k)
    if (owns(flags, k)) mask |= 1 << k;
  return mask;
}

constexpr int kWholeSet = ((1 << (kSkins + 1)) - 1) & ~1;

platform::Object* firstChild(const platform::Component& c) {
  platform::Node* child = c.node().child(0);
  return child ? &child->object() : nullptr;
}

platform::Text* priceLabel(const platform::Button* unlock) {
  platform::Object* label = unlock ? firstChild(*unlock) : nullptr;
  return label ? label->getComponent<platform::Text>() : nullptr;
}

template <class T>
const T* entry(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size()
             ? &list[static_cast<std::size_t>(index)]
             : nullptr;
}

}  // namespace

void UIManager::UpdateStoreUI() {
  const CoinData& coins = data.CoinData();
  const float price = SkinRules::UnlockPrice();
  // 1. and 2. The prices, dimmed and the unlocks not pressable while the balance falls short.
  const bool affordable = coins.current_diamonds >= price;
  for (platform::Button* unlock : {mintUnlockButton.get(), colaUnlockButton.get()}) {
    if (!unlock) continue;
    unlock->interactable = affordable;
    if (platform::Text* label = priceLabel(unlock)) {
      label->text = ConverterHelper::plainText(price);
      label->color = affordable ? kPriceShown : kPriceDimmed;
    }
  }
  // 3. A complete set has nothing left to unlock.
  const int mintsOwned = ownedSkins(coins.unlockedMints);
  const int colasOwned = ownedSkins(coins.unlockedColas);
  if (mintUnlockButton) mintUnlockButton->object().setActive(mintsOwned != kWholeSet);
  if (colaUnlockButton) colaUnlockButton->object().setActive(colasOwned != kWholeSet);
  // 4. to 6. Each skin's button, within the nine skins and the list's length.
  const auto drawButtons = [&](const std::vector<platform::Ref<platform::Button>>& buttons,
                               int owned, int inUse) {
    for (int k = 1; k <= kSkins; ++k) {
      const platform::Ref<platform::Button>* ref = entry(buttons, k - 1);
      platform::Button* button = ref ? ref->get() : nullptr;
      if (!button) continue;
      const bool isOwned = (owned & (1 << k)) != 0;
      button->normalPicture = k == inUse && isOwned ? storeSelected
                              : isOwned             ? storeUnlocked
                                                    : storeLocked;
      button->interactable = isOwned;
      if (platform::Object* icon = firstChild(*button)) icon->setActive(isOwned);
    }
  };
  const int mint = static_cast<int>(coins.enabledMint);
  const int cola = static_cast<int>(coins.enabledCola);
  drawButtons(mintStoreButtons, mintsOwned, mint);
  drawButtons(colaStoreButtons, colasOwned, cola);
  // 7. The previews of the skins in use; a selection that is no skin leaves them.
  if (const auto* picture = mint >= 1 && mint <= kSkins ? entry(mints, mint - 1) : nullptr;
      picture && mintShow)
    mintShow->picture = *picture;
  if (const auto* picture = cola >= 1 && cola <= kSkins ? entry(colas, cola - 1) : nullptr;
      picture && colaShow)
    colaShow->picture = *picture;
  // The skin an unlock adds shines (an unlock also selects it).
  if (shownMints_ >= 0)
    for (int k = 1; k <= kSkins; ++k)
      if ((mintsOwned & ~shownMints_) & (1 << k)) Shine(mintStoreButtons, k);
  if (shownColas_ >= 0)
    for (int k = 1; k <= kSkins; ++k)
      if ((colasOwned & ~shownColas_) & (1 << k)) Shine(colaStoreButtons, k);
  shownMints_ = mintsOwned;
  shownColas_ = colasOwned;
}

void UIManager::SetIsMint(bool isMint) {
  if (mintPanel) mintPanel->setActive(isMint);
  if (colaPanel) colaPanel->setActive(!isMint);
}

void UIManager::ShineMint(GameDataTypes::MintVariants variant) {
  Shine(mintStoreButtons, static_cast<int>(variant));
}

void UIManager::ShineCola(GameDataTypes::ColaVariants variant) {
  Shine(colaStoreButtons, static_cast<int>(variant));
}

void UIManager::Shine(const std::vector<platform::Ref<platform::Button>>& buttons, int variant) {
  const platform::Ref<platform::Button>* ref =
      variant >= 1 && variant <= kSkins ? entry(buttons, variant - 1) : nullptr;
  platform::Object* icon = ref && *ref ? firstChild(**ref) : nullptr;
  platform::RectNode* rect = icon ? icon->getComponent<platform::RectNode>() : nullptr;
  // A skin won outside the store (on the progress panel) has no shine to play: the store is shut.
  if (shinne && rect && shinne->object().activeInHierarchy()) shinne->ShineOnUnlocked(*rect);
}

namespace {
// The picture of the skin the kind's next unlock hands out: skin counter + 2, within the nine.
const platform::Picture* nextSkinPicture(
    const std::vector<platform::AssetRef<platform::Picture>>& pictures, int counter) {
  const int next = counter + 2;
  if (counter < 0 || next > kSkins) return nullptr;
  const auto* picture = entry(pictures, next - 1);
  return picture ? picture->get() : nullptr;
}
}  // namespace

const platform::Picture* UIManager::GetMintImage() const {
  return nextSkinPicture(mints, data.CoinData().currentSkinMintIndex);
}

const platform::Picture* UIManager::GetColaImage() const {
  return nextSkinPicture(colas, data.CoinData().currentColaIndex);
}

}  // namespace fizzrun

/*
 * Fills a meter from the stored progress balance and hands out a skin when that balance covers the
 * price. Activation chooses the buttons, moves the last fill into fillPrev, picks the kind by the
 * parity of the skins handed out and saves. onStep then draws from fillPrev to the new share until
 * TextlerpDuration has passed, and rests there. Activation, steps and purchases write the same
 * coin block: a full meter clears the stored fills, and a successful purchase clears the balance
 * as well.
 */
#include "ui/skin_progress_v2_handler.h"

#include <algorithm>
#include <cstdint>

#include "data/save_persistence.h"
#include "data/skin_rules.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "platform/services/haptics.h"
#include "ui/color_helper.h"
#include "ui/skin_progress_meter.h"
#include "ui/ui_manager.h"

namespace fizzrun {

namespace {
// Adds in 64 bits, so two large counters cannot overflow. The parity of the sum picks the kind to
// show, and Buy compares it before and after an unlock.
std::int64_t SkinsHandedOut(const CoinData& coins) {
  return std::int64_t{coins.currentSkinMintIndex} + coins.currentColaIndex;
}

// Accepts a missing list, but one that is present must be an array with at least a colour per
// skin. Extra entries are allowed and still have to be valid colours.
bool ColorList(const platform::Json& c, const char* name) {
  const auto list = c.find(name);
  if (list == c.end()) return true;  // no tint
  if (!list->is_array() || list->size() < static_cast<std::size_t>(SkinRules::kSkinsPerKind)) return false;
  for (const platform::Json& entry : *list)
    if (!entry.is_string() || !ColorHelper::IsColorText(entry.get<std::string>())) return false;
  return true;
}
}  // namespace

void SkinProgressV2Handler::describe(platform::Schema<SkinProgressV2Handler>& s) {
  s.setting("Mint", &SkinProgressV2Handler::Mint);
  s.setting("Cola", &SkinProgressV2Handler::Cola);
  s.setting("MintBG", &SkinProgressV2Handler::MintBG);
  s.setting("MintFill", &SkinProgressV2Handler::MintFill);
  s.setting("PrecentageMint", &SkinProgressV2Handler::PrecentageMint);
  s.setting("ColaBG", &SkinProgressV2Handler::ColaBG);
  s.setting("ColaFill", &SkinProgressV2Handler::ColaFill);
  s.setting("PrecentageCola", &SkinProgressV2Handler::PrecentageCola);
  s.setting("MintBuyBtn", &SkinProgressV2Handler::MintBuyBtn);
  s.setting("ColaBuyBtn", &SkinProgressV2Handler::ColaBuyBtn);
  s.setting("NextBtn", &SkinProgressV2Handler::NextBtn);
  s.setting("AllMintUnlock", &SkinProgressV2Handler::AllMintUnlock);
  s.setting("Background", &SkinProgressV2Handler::Background);
  // The animation's progress is the time spent over this.
  s.setting("TextlerpDuration", &SkinProgressV2Handler::TextlerpDuration,
            platform::Bound::positive());
  s.setting("MintColor", &SkinProgressV2Handler::MintColor);
  s.setting("ColaColor", &SkinProgressV2Handler::ColaColor);
  // A tint for every skin the meter can win, each one a colour the parser reads.
  for (const char* list : {"MintColor", "ColaColor"})
    s.rule(list, "needs nine colours of six or eight hexadecimal digits",
           [list](const platform::Json& c) { return ColorList(c, list); });
  s.state("fillAmount_Progress", &SkinProgressV2Handler::fillAmount_Progress);
  s.state("fillAmount_Diamond", &SkinProgressV2Handler::fillAmount_Diamond);
  s.state("timeElapsed", &SkinProgressV2Handler::timeElapsed);
  s.state("totalSkinIndex", &SkinProgressV2Handler::totalSkinIndex);
  s.state("colaShown", &SkinProgressV2Handler::colaShown);
  s.operation("BuyMintSkin", &SkinProgressV2Handler::BuyMintSkin);
  s.operation("BuyColaSkin", &SkinProgressV2Handler::BuyColaSkin);
  s.operation("ResetButtons", &SkinProgressV2Handler::ResetButtons);
}

// Goes by the next prize pictures, not by the owned flags: counter 7 still points at skin 9, while
// counter 8 would need skin 10 and gets none. Without a UIManager it answers true, so onActivate
// offers no purchase.
bool SkinProgressV2Handler::BothSetsComplete() const {
  const UIManager* ui = UIManager::instance;
  return !ui || (!ui->GetMintImage() && !ui->GetColaImage());
}

void SkinProgressV2Handler::onActivate() {
  CoinData& coins = data.CoinData();
  const float price = SkinRules::UnlockPrice();
  ResetButtons();
  fullSaved = false;
  // With both sets complete there is nothing to buy: only the way on.
  if (coins.progress_diamond >= price && !BothSetsComplete()) {
    if (MintBuyBtn) MintBuyBtn->setActive(true);
    if (ColaBuyBtn) ColaBuyBtn->setActive(true);
  } else if (NextBtn) {
    NextBtn->setActive(true);
  }
  const UIManager* ui = UIManager::instance;
  if (ui && ui->GetMintImage()) {
    // Has to run before fillCurrent is overwritten below. If the last opening ended at 0.4 and the
    // share is now 0.65, the meter runs from 0.4 to 0.65.
    coins.fillPrev = coins.fillCurrent;
    fillAmount_Diamond = SkinProgressMeter::Share(coins.current_diamonds, price);
    fillAmount_Progress = SkinProgressMeter::Share(coins.progress_diamond, price);
    coins.fillCurrent = fillAmount_Progress;
    // Each counter stays within the stored bound, so the sum fits.
    totalSkinIndex = static_cast<std::int32_t>(SkinsHandedOut(coins));
    // An odd count asks for a bottle; with every bottle owned the candy skin left is the prize.
    colaShown = totalSkinIndex % 2 != 0 && ui->GetColaImage() != nullptr;
    ShowGroup(colaShown);
  } else {
    // Every candy skin is owned, whatever the bottle set holds.
    if (MintBG) MintBG->object().setActive(false);
    if (MintFill) MintFill->object().setActive(false);
    if (AllMintUnlock) AllMintUnlock->setActive(true);
    if (NextBtn) NextBtn->setActive(true);
  }
  // Stores the shifted fills, so the next opening can start from this one's share.
  SavePersistence::SaveDataObject(coins);
}

// Needs UIManager::instance to be set, which onActivate checks before calling. Both images of the
// chosen group get the same prize picture.
void SkinProgressV2Handler::ShowGroup(bool cola) {
  if (Cola) Cola->setActive(cola);
  if (Mint) Mint->setActive(!cola);
  const UIManager* ui = UIManager::instance;
  const platform::AssetRef<platform::Picture> prize(cola ? ui->GetColaImage()
                                                         : ui->GetMintImage());
  for (platform::Image* image : {cola ? ColaBG.get() : MintBG.get(),
                                 cola ? ColaFill.get() : MintFill.get()})
    if (image) image->picture = prize;
  // The prize is the skin after the kind's counter, entry counter + 1 of its colours.
  const std::vector<std::string>& colors = cola ? ColaColor : MintColor;
  // Counter 0 means skin 2 is next, and its colour is entry 1. Widening comes before the addition,
  // so the + 1 cannot overflow.
  const std::int64_t entry =
      std::int64_t{cola ? data.CoinData().currentColaIndex : data.CoinData().currentSkinMintIndex} +
      1;
  // An empty or short list leaves the background as it is.
  if (!Background || entry < 0 || entry >= static_cast<std::int64_t>(colors.size())) return;
  if (const auto tint = ColorHelper::GetColorFromString(colors[static_cast<std::size_t>(entry)]))
    Background->color = *tint;
}

// Works in three stages: the animation, then a resting meter below full, then a full one. Time is
// added after drawing, so the first frame shows fillPrev exactly, and the later stages draw the
// exact end value that the last animated frame may fall short of.
void SkinProgressV2Handler::onStep() {
  CoinData& coins = data.CoinData();
  const float f = fillAmount_Progress;
  const float d = TextlerpDuration;
  if (timeElapsed < d) {
    const float t = timeElapsed / d;
    // Halfway from 0.2 to 0.6 the fill is 0.4 and the label 40%. Only the label is clamped here,
    // as DrawMeter clamps the fill.
    DrawMeter(platform::lerp(coins.fillPrev, f, t),
              SkinProgressMeter::Percent(
                  std::clamp(platform::lerp(coins.fillPrev * 100.0f, f * 100.0f, t), 0.0f,
                             100.0f)));
    timeElapsed += platform::time().deltaTime;
    return;
  }
  if (f < 1.0f) {
    DrawMeter(f, SkinProgressMeter::Percent(f * 100.0f));
    return;
  }
  // The text is fixed because the share can pass 1: a share of 1.3 would otherwise read 130%.
  DrawMeter(f, "100%");
  // The next opening animates from an empty meter. Saved once: the value does not change while
  // the full meter stays on screen.
  coins.fillPrev = 0.0f;
  // onActivate copies fillCurrent into fillPrev, so this is the zero the next opening starts from.
  coins.fillCurrent = 0.0f;
  if (fullSaved) return;
  fullSaved = true;
  SavePersistence::SaveDataObject(coins);
}

void SkinProgressV2Handler::DrawMeter(float fill, const std::string& label) {
  if (platform::Image* image = colaShown ? ColaFill.get() : MintFill.get())
    image->fillAmount = platform::clamp01(fill);
  if (platform::Text* text = colaShown ? PrecentageCola.get() : PrecentageMint.get())
    text->text = label;
}

void SkinProgressV2Handler::BuyMintSkin() { Buy(&SkinRules::UnlockMintProgressSkin); }

void SkinProgressV2Handler::BuyColaSkin() { Buy(&SkinRules::UnlockColaProgressSkin); }

// Both buy buttons come through here with their own unlock function. That function returns
// nothing, so success is read from the counters: 5 skins before and 6 after means one was handed
// out.
void SkinProgressV2Handler::Buy(void (*unlock)(float)) {
  CoinData& coins = data.CoinData();
  const std::int64_t before = SkinsHandedOut(coins);
  unlock(SkinRules::UnlockPrice());
  platform::haptics().impact(platform::HapticImpact::Light);
  // Progress above the price is dropped with the purchase; an unlock that handed nothing out
  // keeps the balance.
  if (SkinsHandedOut(coins) != before) {
    coins.fillPrev = 0.0f;
    coins.fillCurrent = 0.0f;
    coins.progress_diamond = 0.0f;
    SavePersistence::SaveDataObject(coins);
  }
  // Runs even when nothing was handed out, so the way on still appears. Stopping first leaves a
  // single pause after repeated presses.
  stopRoutine<&SkinProgressV2Handler::next>();
  startRoutine<&SkinProgressV2Handler::next>();
}

void SkinProgressV2Handler::ResetButtons() {
  if (MintBuyBtn) MintBuyBtn->setActive(false);
  if (NextBtn) NextBtn->setActive(false);
  if (ColaBuyBtn) ColaBuyBtn->setActive(false);
}

platform::Routine SkinProgressV2Handler::next() {
  // The buy buttons go before the pause, not after it, so they are off while the next button is
  // awaited.
  if (MintBuyBtn) MintBuyBtn->setActive(false);
  if (ColaBuyBtn) ColaBuyBtn->setActive(false);
  co_await platform::seconds(SkinProgressMeter::kNextDelay);
  if (NextBtn) NextBtn->setActive(true);
}

}  // namespace fizzrun

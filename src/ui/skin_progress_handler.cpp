/*
 * Shows a meter of the diamond balance over the skin price and sells the next skin for diamonds.
 * Opening the panel picks one of two buttons by comparing the two amounts, draws the meter and
 * starts a delayed backdrop. A purchase goes through the skin rules, after which the picture and
 * the meter are drawn again and a timed routine swaps the buttons.
 */
#include "ui/skin_progress_handler.h"

#include "data/skin_rules.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "ui/converter_helper.h"
#include "ui/skin_progress_meter.h"
#include "ui/ui_manager.h"

namespace fizzrun {

void SkinProgressHandler::describe(platform::Schema<SkinProgressHandler>& s) {
  s.setting("BtnBuy", &SkinProgressHandler::BtnBuy);
  s.setting("BtnNext", &SkinProgressHandler::BtnNext);
  s.setting("ProgressPrice", &SkinProgressHandler::ProgressPrice);
  s.setting("Fill", &SkinProgressHandler::Fill);
  s.setting("Skin", &SkinProgressHandler::Skin);
  s.setting("MysteryBG", &SkinProgressHandler::MysteryBG);
  s.state("fillamount", &SkinProgressHandler::fillamount);
  s.operation("BuySkin", &SkinProgressHandler::BuySkin);
  s.operation("ResetButtons", &SkinProgressHandler::ResetButtons);
}

void SkinProgressHandler::onActivate() {
  if (MysteryBG) MysteryBG->setActive(false);
  ResetButtons();
  // A balance equal to the price is enough to buy.
  const bool affordable = data.CoinData().current_diamonds >= SkinRules::UnlockPrice();
  if (const platform::ObjectRef& shown = affordable ? BtnBuy : BtnNext) shown->setActive(true);
  Redraw();
  // Stopped first, so a wait left over from an earlier opening cannot bring the backdrop in early.
  stopRoutine<&SkinProgressHandler::ShowMystery>();
  startRoutine<&SkinProgressHandler::ShowMystery>();
}

void SkinProgressHandler::Redraw() {
  const float balance = data.CoinData().current_diamonds;
  const float price = SkinRules::UnlockPrice();
  if (ProgressPrice)
    ProgressPrice->text =
        ConverterHelper::plainText(balance) + " / " + ConverterHelper::plainText(price);
  // Keeps the raw ratio: 150 diamonds at a price of 100 store 1.5, while the image gets 1.
  fillamount = SkinProgressMeter::Share(balance, price);
  if (Fill) Fill->fillAmount = platform::clamp01(fillamount);
}

void SkinProgressHandler::BuySkin() {
  // Comes before the picture is chosen, because GetMintImage works from the skin counter.
  SkinRules::UnlockMintSkin(SkinRules::UnlockPrice());
  // The skin the following unlock will hand out.
  if (Skin && UIManager::instance)
    Skin->picture = platform::AssetRef<platform::Picture>(UIManager::instance->GetMintImage());
  // A second press restarts the pause instead of running two.
  stopRoutine<&SkinProgressHandler::next>();
  startRoutine<&SkinProgressHandler::next>();
  Redraw();
}

void SkinProgressHandler::ResetButtons() {
  if (BtnBuy) BtnBuy->setActive(false);
  if (BtnNext) BtnNext->setActive(false);
}

platform::Routine SkinProgressHandler::ShowMystery() {
  co_await platform::seconds(kMysteryDelay);
  if (MysteryBG) MysteryBG->setActive(true);
}

platform::Routine SkinProgressHandler::next() {
  if (BtnBuy) BtnBuy->setActive(false);
  co_await platform::seconds(SkinProgressMeter::kNextDelay);
  if (BtnNext) BtnNext->setActive(true);
}

}  // namespace fizzrun

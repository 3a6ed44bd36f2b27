/*
 * Publishes the screen manager through a static pointer, lists its settings and operations for the
 * schema, and keeps the diamond counters and the store view in step with the game's events.
 * Creation sets the pointer and draws the level strip; set-up then hides the panels, subscribes to
 * the events and draws the store. The panels belong to PanelRegistry, and the methods for them
 * here only pass requests on.
 */
#include "ui/ui_manager.h"

#include "data/game_state_events.h"
#include "data/panel_registry.h"
#include "platform/content/field_bound.h"
#include "platform/scene/object.h"
#include "ui/converter_helper.h"

namespace fizzrun {

using GameDataTypes::UIPanel;

UIManager* UIManager::instance = nullptr;

void UIManager::describe(platform::Schema<UIManager>& s) {
  s.setting("gameOverDelay", &UIManager::gameOverDelay, platform::Bound::atLeast(0));
  s.setting("confetti", &UIManager::confetti);
  s.setting("diamondCurrentAmount", &UIManager::diamondCurrentAmount);
  s.setting("gameplayDiamondTransform", &UIManager::gameplayDiamondTransform);
  s.setting("levels", &UIManager::levels);
  s.setting("activeLevel", &UIManager::activeLevel);
  s.setting("finishedLevel", &UIManager::finishedLevel);
  s.setting("incomingLevel", &UIManager::incomingLevel);
  s.setting("giftLevel", &UIManager::giftLevel);
  s.setting("nextLevelButton", &UIManager::nextLevelButton);
  s.setting("getPrizeButton", &UIManager::getPrizeButton);
  s.setting("mintPanel", &UIManager::mintPanel);
  s.setting("colaPanel", &UIManager::colaPanel);
  s.setting("mintStoreButtons", &UIManager::mintStoreButtons);
  s.setting("colaStoreButtons", &UIManager::colaStoreButtons);
  s.setting("mintUnlockButton", &UIManager::mintUnlockButton);
  s.setting("colaUnlockButton", &UIManager::colaUnlockButton);
  s.setting("mintShow", &UIManager::mintShow);
  s.setting("colaShow", &UIManager::colaShow);
  s.setting("storeSelected", &UIManager::storeSelected);
  s.setting("storeUnlocked", &UIManager::storeUnlocked);
  s.setting("storeLocked", &UIManager::storeLocked);
  s.setting("mints", &UIManager::mints);
  s.setting("colas", &UIManager::colas);
  s.setting("shinne", &UIManager::shinne);
  s.state("lastState", &UIManager::lastState);
  // The text name and the member pointer are separate: renaming a method leaves the name it is
  // called by unchanged.
  s.operation("Renew", &UIManager::Renew);
  s.operation("SetNextFalse", &UIManager::SetNextFalse);
  s.operation("UpdateDiamonds", &UIManager::UpdateDiamonds);
  s.operation("UpdateStoreUI", &UIManager::UpdateStoreUI);
  s.operation("SetIsMint", &UIManager::SetIsMint);
  s.operation("ShineMint", &UIManager::ShineMint);
  s.operation("ShineCola", &UIManager::ShineCola);
}

void UIManager::onCreate() {
  instance = this;
  DrawLevelStrip();
}

void UIManager::onSetUp() {
  Renew();
  GameStateEvents::storeUpdateEvent().add(*this, [this] { UpdateStoreUI(); });
  GameStateEvents::diamondsChangedEvent().add(*this,
                                              [this](float diamonds) { UpdateDiamonds(diamonds); });
  // Drawn once by hand, so the store view does not wait for the first event.
  UpdateStoreUI();
}

void UIManager::onDestroy() {
  // A newer manager may have taken the pointer in its onCreate before this one goes; clearing it
  // regardless would lose the newer one.
  if (instance == this) instance = nullptr;
}

// Records the panel only; this method itself shows and hides nothing.
void UIManager::SetPanel(UIPanel panel) { data.UIData().currentlyActivePanel = panel; }

platform::Object* UIManager::GetUIPanel(UIPanel panel) const { return PanelRegistry::Get(panel); }

void UIManager::Renew() { PanelRegistry::HideAll(); }

void UIManager::SetNextFalse() {}

void UIManager::UpdateDiamonds(float diamonds) {
  // Converted once, so every counter shows the same text; references that are not set are skipped.
  const std::string text = ConverterHelper::plainText(diamonds);
  for (const platform::Ref<platform::Text>& label : diamondCurrentAmount)
    if (label) label->text = text;
}

}  // namespace fizzrun

#include "ui/ui_manager.h"

#include "data/game_state_events.h"
#include "data/panel_registry.h"
#include "platform/scene/object.h"
#include "ui/decimal_text.h"

namespace fizzrun {

using GameDataTypes::UIPanel;

UIManager* UIManager::instance = nullptr;

void UIManager::describe(platform::Schema<UIManager>& s) {
  s.setting("gameOverDelay", &UIManager::gameOverDelay);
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
  s.state("lastState", &UIManager::lastState);
  s.operation("Renew", &UIManager::Renew);
  s.operation("SetNextFalse", &UIManager::SetNextFalse);
  s.operation("UpdateDiamonds", &UIManager::UpdateDiamonds);
}

void UIManager::onCreate() {
  instance = this;
  DrawLevelStrip();
}

void UIManager::onSetUp() {
  Renew();
  GameStateEvents::diamondsChangedEvent().add(*this,
                                              [this](float diamonds) { UpdateDiamonds(diamonds); });
}

void UIManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UIManager::SetPanel(UIPanel panel) { data.UIData().currentlyActivePanel = panel; }

platform::Object* UIManager::GetUIPanel(UIPanel panel) const { return PanelRegistry::Get(panel); }

void UIManager::Renew() { PanelRegistry::HideAll(); }

void UIManager::SetNextFalse() {}

void UIManager::UpdateDiamonds(float diamonds) {
  const std::string text = decimalText(diamonds);
  for (const platform::Ref<platform::Text>& label : diamondCurrentAmount)
    if (label) label->text = text;
}

}  // namespace fizzrun

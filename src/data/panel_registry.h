#pragma once
// The screens' panels by UIPanel value, kept in UIData.uiPanels: the registry component fills
// it once per scene load from its authored list, and the screen flow, the level-clear handler
// and anyone else show, hide and find panels through it. It sits beside the blocks so that every
// floor of the interface and the pieces above it reach down to it.
#include <span>

#include "data/game_data_types.h"
#include "platform/scene/handle.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace fizzrun {

struct PanelRegistry {
  // Entry i becomes panels[i], in UIPanel order. Entry 0 (UIPanel::None) never holds an authored
  // panel: it becomes a fresh empty object of `scene`, so showing None or hiding every panel is
  // harmless.
  static void Fill(platform::Scene& scene, std::span<const platform::ObjectRef> panels);

  // The panel of a value; null when the list has no entry for it or its panel is gone.
  static platform::Object* Get(GameDataTypes::UIPanel panel);
  // Activates the panel; a value without a panel shows nothing.
  static void Show(GameDataTypes::UIPanel panel);
  // Deactivates every entry, None's included.
  static void HideAll();
};

}  // namespace fizzrun

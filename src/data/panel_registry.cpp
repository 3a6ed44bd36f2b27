/*
 * Fills, looks up and toggles the panel list in UIData.uiPanels, with the UIPanel value as the
 * index. Fill has to run before the other calls can find a panel.
 */
#include "data/panel_registry.h"

#include <vector>

#include "data/data.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace fizzrun {

void PanelRegistry::Fill(platform::Scene& scene, std::span<const platform::ObjectRef> panels) {
  std::vector<platform::ObjectRef>& entries = Data().UIData().uiPanels;
  entries.assign(panels.begin(), panels.end());
  // An empty authored list still needs one slot, or the write to entry 0 would be out of range.
  if (entries.empty()) entries.emplace_back();
  entries[0] = platform::ObjectRef(&scene.createObject("No panel"));
}

platform::Object* PanelRegistry::Get(GameDataTypes::UIPanel panel) {
  const std::vector<platform::ObjectRef>& entries = Data().UIData().uiPanels;
  // A negative value becomes a huge index and fails the bounds check, giving null.
  const auto i = static_cast<std::size_t>(panel);
  return i < entries.size() ? entries[i].get() : nullptr;
}

void PanelRegistry::Show(GameDataTypes::UIPanel panel) {
  if (platform::Object* p = Get(panel)) p->setActive(true);
}

void PanelRegistry::HideAll() {
  // By index: a panel's deactivation may reach the registry.
  const std::vector<platform::ObjectRef>& entries = Data().UIData().uiPanels;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (platform::Object* p = entries[i].get()) p->setActive(false);
}

}  // namespace fizzrun

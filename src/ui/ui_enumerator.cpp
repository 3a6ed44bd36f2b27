/*
 * Reads, checks and hands over the authored list of panels. The codec turns each JSON entry into a
 * PanelContainer and back, the schema rule holds the list to one entry per UIPanel value, and
 * set-up copies the object references, in list order, into PanelRegistry. The labels are dropped
 * at that last step, so position alone decides which panel a value gets.
 */
#include "ui/ui_enumerator.h"

#include "data/panel_registry.h"
#include "platform/scene/object.h"

namespace fizzrun {

using GameDataTypes::UIPanel;

std::string_view panelLabel(int index) {
  // The other indexes are cast as they are, so the caller keeps them within UIPanel's values.
  if (index == 0) return "NONE: Leave this slot empty";
  return platform::enumName(static_cast<UIPanel>(index));
}

void UIEnumerator::describe(platform::Schema<UIEnumerator>& s) {
  s.setting("inspectorUiPanels", &UIEnumerator::inspectorUiPanels);
  // The screen flow indexes the registry by UIPanel value: a list of another length would show
  // the wrong panels or none.
  s.rule("inspectorUiPanels", "the panel registry needs one entry per UIPanel value (10)",
         [](const platform::Json& entry) {
           // This works on the raw JSON, so an absent member or a non-array fails like a wrong
           // count.
           const auto it = entry.find("inspectorUiPanels");
           return it != entry.end() && it->is_array() &&
                  it->size() == platform::enumCount<UIPanel>;
         });
}

void UIEnumerator::onSetUp() {
  std::vector<platform::ObjectRef> panels;
  panels.reserve(inspectorUiPanels.size());
  for (const PanelContainer& entry : inspectorUiPanels) panels.push_back(entry.panel);
  PanelRegistry::Fill(object().scene(), panels);
}

}  // namespace fizzrun

namespace platform {

bool FieldCodec<fizzrun::PanelContainer>::read(const Json& j, fizzrun::PanelContainer& out,
                                               const ReadContext& ctx, std::string& error) {
  if (!j.is_object()) return codec_detail::fail(error, "an object with label and panel", j);
  // Filled apart from `out`, so a failed read leaves the caller's entry as it was. Members that
  // are absent keep their defaults.
  fizzrun::PanelContainer value;
  for (const auto& [key, member] : j.items()) {
    if (key == "label") {
      if (!FieldCodec<std::string>::read(member, value.label, ctx, error)) {
        error = "label: " + error;
        return false;
      }
    } else if (key == "panel") {
      if (!FieldCodec<ObjectRef>::read(member, value.panel, ctx, error)) {
        error = "panel: " + error;
        return false;
      }
    } else {
      error = "unknown member \"" + key + "\" (label, panel)";
      return false;
    }
  }
  out = std::move(value);
  return true;
}

Json FieldCodec<fizzrun::PanelContainer>::write(const fizzrun::PanelContainer& v) {
  return Json{{"label", v.label}, {"panel", FieldCodec<ObjectRef>::write(v.panel)}};
}

}  // namespace platform

/*
 * Walks the object tree of a scene or template document and, for each component whose type is
 * UIEnumerator, either rewrites its inspectorUiPanels list or describes how the list departs from
 * the wanted shape. Both entry points share one recursive walker and take their labels from
 * panelLabel, so a list that relabelPanels has just rewritten passes panelLabelProblem. The
 * rewrite changes the document in memory only.
 */
#include "panel_labels.h"

#include <functional>

#include "data/game_data_types.h"
#include "ui/ui_enumerator.h"

namespace fizzrun {

using platform::Json;

const char* const kPanelsHelp =
    "usage: fizzrun-author panels FILE\n"
    "\n"
    "In the scene or template FILE, gives every UIEnumerator's inspectorUiPanels one entry per\n"
    "UIPanel value (10), in value order: entries past the tenth are dropped, missing ones added\n"
    "without a panel, and each entry's label set to the name of its value (entry 0: \"NONE:\n"
    "Leave this slot empty\"). The panels of the entries that stay are kept. The file is written\n"
    "back in the canonical layout, everything else in it unchanged.\n";

namespace {

constexpr std::size_t kPanels = platform::enumCount<GameDataTypes::UIPanel>;

// Calls `visit` with every UIEnumerator entry of the file and the name of its object.
void forEachEnumerator(Json& document,
                       const std::function<void(Json& component, const std::string&)>& visit) {
  // Held in a named std::function so that the lambda can call itself. A value that is not an array
  // ends the descent quietly. An object's own components are visited before its children's, which
  // settles which list counts as first.
  std::function<void(Json&)> walk = [&](Json& objects) {
    if (!objects.is_array()) return;
    for (Json& object : objects) {
      if (!object.is_object()) continue;
      if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (Json& c : *comps)
          if (c.is_object() && c.value("type", "") == "UIEnumerator")
            visit(c, object.value("name", object.value("id", "")));
      if (auto children = object.find("children"); children != object.end()) walk(*children);
    }
  };
  if (auto objects = document.find("objects"); objects != document.end()) walk(*objects);
}

}  // namespace

PanelRelabelling relabelPanels(platform::ContentDocument& document) {
  PanelRelabelling out;
  forEachEnumerator(document.document(), [&](Json& component, const std::string&) {
    ++out.lists;
    Json& list = component["inspectorUiPanels"];
    // Kept for the comparison at the end: a list already in shape compares equal, so a second run
    // counts it in lists but not in changed.
    const Json before = list;
    if (!list.is_array()) list = Json::array();
    while (list.size() > kPanels) list.erase(list.size() - 1);
    while (list.size() < kPanels) list.push_back(Json::object());
    for (std::size_t i = 0; i < kPanels; ++i) {
      Json& entry = list[i];
      if (!entry.is_object()) entry = Json::object();
      const Json panel = entry.contains("panel") ? entry["panel"] : Json(nullptr);
      // The entry is rebuilt from two keys, so any other key it held is dropped, and a missing
      // panel becomes an explicit null. With seven entries, indexes 0 to 6 keep their panels and 7
      // to 9 are added with null.
      entry = Json{{"label", std::string(panelLabel(static_cast<int>(i)))}, {"panel", panel}};
    }
    if (list != before) ++out.changed;
  });
  return out;
}

std::string panelLabelProblem(platform::ContentDocument& document, const std::string& shownPath) {
  std::string problem;
  forEachEnumerator(document.document(), [&](Json& component, const std::string& object) {
    // The walk cannot be stopped early, so later visits return at once and the first problem
    // stands.
    if (!problem.empty()) return;
    const std::string where = shownPath + ", " + object + ", UIEnumerator.inspectorUiPanels: ";
    const Json& list = component["inspectorUiPanels"];
    if (!list.is_array() || list.size() != kPanels) {
      problem = where + "holds " + std::to_string(list.is_array() ? list.size() : 0) +
                " entries, not one per UIPanel value (" + std::to_string(kPanels) +
                "); fizzrun-author panels mends it";
      return;
    }
    for (std::size_t i = 0; i < kPanels; ++i) {
      const std::string_view wanted = panelLabel(static_cast<int>(i));
      // An entry that is no object or lacks a label yields null here, and is reported as labelled
      // with nothing, just like a label that is not a string.
      const Json& label = list[i].is_object() && list[i].contains("label") ? list[i]["label"] : Json();
      if (!label.is_string() || label.get<std::string>() != wanted) {
        problem = where + "entry " + std::to_string(i) + " is labelled " +
                  (label.is_string() ? "\"" + label.get<std::string>() + "\"" : "with nothing") +
                  ", not \"" + std::string(wanted) + "\"; fizzrun-author panels mends it";
        return;
      }
    }
  });
  return problem;
}

}  // namespace fizzrun

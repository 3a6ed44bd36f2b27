#pragma once
// The panel registry's upkeep: a UIEnumerator's list holds one entry per UIPanel value, each
// labelled with the value's name (entry 0 asks to be left empty). `fizzrun-author panels FILE`
// brings every list of a scene or template file to that shape, keeping the panel of each entry
// whose index still fits; `check` names the first list that is off.
#include <string>

#include "platform/content/content_document.h"

namespace fizzrun {

extern const char* const kPanelsHelp;

// Lists made right, and whether any was changed.
struct PanelRelabelling {
  int lists = 0;
  int changed = 0;
};
PanelRelabelling relabelPanels(platform::ContentDocument& document);

// The first list that is off, as one line naming the file, the object and the field; "" when all
// are right.
std::string panelLabelProblem(platform::ContentDocument& document, const std::string& shownPath);

}  // namespace fizzrun

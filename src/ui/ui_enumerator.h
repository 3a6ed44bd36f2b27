#pragma once
// The panel registry's authored list: the panels, one per UIPanel value in value order, handed to
// PanelRegistry before the screen flow first reads it (the execution order runs its set-up before
// UIManager's). Entry 0 stands for no panel and is left empty.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

// One entry of the authored list: the panel's root, and the name of the UIPanel value it stands
// for (an aid for the author; the index is what counts).
struct PanelContainer {
  std::string label;
  platform::ObjectRef panel;
};

// The label entry i must carry: the UIPanel value's name, or for entry 0 a note to leave it empty.
std::string_view panelLabel(int index);

class UIEnumerator : public platform::Component {
 public:
  std::vector<PanelContainer> inspectorUiPanels;

  static void describe(platform::Schema<UIEnumerator>& s);
  void onSetUp() override;
};

}  // namespace fizzrun

namespace platform {

template <>
struct FieldCodec<fizzrun::PanelContainer> {
  static bool read(const Json& j, fizzrun::PanelContainer& out, const ReadContext& ctx,
                   std::string& error);
  static Json write(const fizzrun::PanelContainer& v);
};

}  // namespace platform

/*
 * Makes the interface's component types known by their content names and adds the loaders for
 * pictures and fonts.
 */
#include "platform/ui/ui_components.h"

#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_assets.h"

namespace platform {

void registerUiComponents() {
  ComponentRegistry& r = componentRegistry();
  // "Canvas" stands for the whole set: once it is registered, a further call changes nothing,
  // which also keeps the two loaders from being added again.
  if (r.find("Canvas")) return;
  r.add<ActiveSwitch>("ActiveSwitch");
  r.add<Button>("Button");
  r.add<Canvas>("Canvas");
  r.add<Image>("Image");
  r.add<Panel>("Panel");
  r.add<PointerArea>("PointerArea");
  r.add<RectNode>("RectNode");
  r.add<Text>("Text");
  r.add<TextInput>("TextInput");
  addAssetLoader(loadPictures);
  addAssetLoader(loadFonts);
}

}  // namespace platform

#pragma once
// A plain area of the interface: a colour, or a picture tinted by it. A panel that blocks presses
// keeps them from the controls drawn beneath it (a popup's backdrop).
//   {"type": "Panel", "color": [0, 0, 0, 0.5], "blocksPresses": true}
#include "platform/content/schema.h"
#include "platform/picture/picture.h"
#include "platform/ui/widget.h"

namespace platform {

class Panel : public Widget {
 public:
  Color color{1.0f};
  AssetRef<Picture> picture;
  bool blocksPresses = false;

  static void describe(Schema<Panel>& s);
  void draw(UiPainter& painter) const override;
};

}  // namespace platform

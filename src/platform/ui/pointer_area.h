#pragma once
// An invisible area that hears the pointer: every component of its object hears the pointer
// enter and leave its rect (onPointerEnter / onPointerExit), while presses go on to the controls
// beneath it as if it were not there. It draws nothing.
//   {"type": "PointerArea"}
#include "platform/content/schema.h"
#include "platform/ui/widget.h"

namespace platform {

class PointerArea : public Control {
 public:
  // It takes no presses; `interactable` is not a setting of it.
  PointerArea() { interactable = false; }

  static void describe(Schema<PointerArea>& s);
  void draw(UiPainter& painter) const override;
};

}  // namespace platform

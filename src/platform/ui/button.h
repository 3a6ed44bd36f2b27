#pragma once
// A pressable area with three looks (normal, pressed, disabled), each a colour and optionally a
// picture (a look without its own picture shows the normal one). A click, a press and a release
// both on the button while it is interactable, calls its bindings. Every component of its object
// hears the pointer enter and leave its rect (onPointerEnter / onPointerExit).
//   {"type": "Button", "normalPicture": "button", "pressedColor": [0.85, 0.85, 0.85],
//    "onClick": [{"target": "director", "component": "DemoDirector", "operation": "Begin"}]}
#include <vector>

#include "platform/content/control_binding.h"
#include "platform/content/schema.h"
#include "platform/picture/picture.h"
#include "platform/ui/widget.h"

namespace platform {

class Button : public Control {
 public:
  Color normalColor{1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  AssetRef<Picture> normalPicture;
  AssetRef<Picture> pressedPicture;
  AssetRef<Picture> disabledPicture;
  std::vector<ControlBinding> onClick;

  static void describe(Schema<Button>& s);

  enum class Look { Normal, Pressed, Disabled };
  // Disabled when not interactable; pressed while held with the pointer on it.
  Look look() const;
  void draw(UiPainter& painter) const override;
  void pointerUp(bool stillOver) override;

 private:
  int clicks_ = 0;
};

}  // namespace platform

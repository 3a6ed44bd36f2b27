/*
 * Picks a button's look from the interactable flag and the held and inside states, draws it as one
 * tinted rect, and turns a release into a click that runs the onClick bindings.
 */
#include "platform/ui/button.h"

#include "platform/ui/ui_painter.h"

namespace platform {

void Button::describe(Schema<Button>& s) {
  s.setting<bool>("interactable", &Button::interactable);
  s.setting("normalColor", &Button::normalColor);
  s.setting("pressedColor", &Button::pressedColor);
  s.setting("disabledColor", &Button::disabledColor);
  s.setting("normalPicture", &Button::normalPicture);
  s.setting("pressedPicture", &Button::pressedPicture);
  s.setting("disabledPicture", &Button::disabledPicture);
  s.setting("onClick", &Button::onClick);
  s.state<bool>("pressed", &Button::held_);
  s.state<bool>("pointerInside", &Button::inside_);
  s.state("clicks", &Button::clicks_);
}

Button::Look Button::look() const {
  if (!interactable) return Look::Disabled;
  // Sliding off while still holding gives Normal, so the look shows whether a release now would
  // click.
  return held_ && inside_ ? Look::Pressed : Look::Normal;
}

void Button::draw(UiPainter& painter) const {
  const Picture* picture = normalPicture.get();
  Color color = normalColor;
  switch (look()) {
    case Look::Normal:
      break;
    case Look::Pressed:
      color = pressedColor;
      if (pressedPicture) picture = pressedPicture.get();
      break;
    case Look::Disabled:
      color = disabledColor;
      if (disabledPicture) picture = disabledPicture.get();
      break;
  }
  painter.rect(placement().pixels, color, picture);
}

void Button::pointerUp(bool stillOver) {
  // Read before the base call, which may change held_: the click test needs the state from before
  // the release.
  const bool wasHeld = held_;
  Control::pointerUp(stillOver);
  if (!wasHeld || !stillOver || !interactable) return;
  // Counted first, so a binding that reads the state already sees this click.
  ++clicks_;
  invokeAll(onClick);
}

}  // namespace platform

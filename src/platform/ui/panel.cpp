/*
 * Draws the panel as a single rect over its placed pixels, using the colour and picture registered
 * as settings.
 */
#include "platform/ui/panel.h"

#include "platform/ui/ui_painter.h"

namespace platform {

void Panel::describe(Schema<Panel>& s) {
  s.setting("color", &Panel::color);
  s.setting("picture", &Panel::picture);
  s.setting("blocksPresses", &Panel::blocksPresses);
}

void Panel::draw(UiPainter& painter) const {
  painter.rect(placement().pixels, color, picture.get());
}

}  // namespace platform

/*
 * Registers no settings of its own and draws nothing.
 */
#include "platform/ui/pointer_area.h"

namespace platform {

void PointerArea::describe(Schema<PointerArea>&) {}

void PointerArea::draw(UiPainter&) const {}

}  // namespace platform

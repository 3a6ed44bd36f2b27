#include "platform/ui/widget.h"

#include "platform/ui/ui_system.h"

namespace platform {

bool Widget::isPlaced() const { return placedInPass_ != 0 && placedInPass_ == ui().layoutPass(); }

}  // namespace platform

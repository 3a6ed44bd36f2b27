/*
 * Answers a widget's placement from its tree's state.
 */
#include "platform/ui/widget.h"

#include "platform/ui/ui_system.h"

namespace platform {

// An outdated build gives false before tree_ indexes anything.
bool Widget::isPlaced() const { return ui().isLaidOut(build_, tree_); }

}  // namespace platform

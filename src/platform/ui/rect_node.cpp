/*
 * Registers the layout's inputs as settings and its results as state, and works out an element's
 * rect from its parent's.
 */
#include "platform/ui/rect_node.h"

namespace platform {

void RectNode::describe(Schema<RectNode>& s) {
  s.setting("anchorMin", &RectNode::anchorMin_);
  s.setting("anchorMax", &RectNode::anchorMax_);
  s.setting("pivot", &RectNode::pivot_);
  s.setting("anchoredPosition", &RectNode::anchoredPosition_);
  s.setting("sizeDelta", &RectNode::sizeDelta_);
  s.setting("coversCanvas", &RectNode::coversCanvas_);
  s.state("rect", &RectNode::rect_);
  s.state("canvasRect", &RectNode::canvasRect_);
  s.state("screenRect", &RectNode::screenRect_);
}

// With the header's example, a 1000x2000 parent at the origin gives the pivot point (500, 200) and
// a rect from (200, 200) to (800, 380).
Rect RectNode::layoutIn(const Rect& parent) const {
  const Vec2 low = parent.min + parent.size() * anchorMin_;
  const Vec2 high = parent.min + parent.size() * anchorMax_;
  const Vec2 size = high - low + sizeDelta_;
  const Vec2 pivotPoint = low + (high - low) * pivot_ + anchoredPosition_;
  const Vec2 min = pivotPoint - size * pivot_;
  return {min, min + size};
}

}  // namespace platform

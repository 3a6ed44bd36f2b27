#include "platform/ui/rect_node.h"

namespace platform {

void RectNode::describe(Schema<RectNode>& s) {
  s.setting("anchorMin", &RectNode::anchorMin);
  s.setting("anchorMax", &RectNode::anchorMax);
  s.setting("pivot", &RectNode::pivot);
  s.setting("anchoredPosition", &RectNode::anchoredPosition);
  s.setting("sizeDelta", &RectNode::sizeDelta);
  s.setting("coversCanvas", &RectNode::coversCanvas);
  s.state("rect", &RectNode::rect_);
  s.state("canvasRect", &RectNode::canvasRect_);
  s.state("screenRect", &RectNode::screenRect_);
}

Rect RectNode::layoutIn(const Rect& parent) const {
  const Vec2 low = parent.min + parent.size() * anchorMin;
  const Vec2 high = parent.min + parent.size() * anchorMax;
  const Vec2 size = high - low + sizeDelta;
  const Vec2 pivotPoint = low + (high - low) * pivot + anchoredPosition;
  const Vec2 min = pivotPoint - size * pivot;
  return {min, min + size};
}

}  // namespace platform

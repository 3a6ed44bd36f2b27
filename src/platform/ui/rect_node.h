#pragma once
// Where an interface element sits inside its parent's rect. The anchors pick a part of the
// parent (two corners, each 0..1 of its size); the element is that part grown by `sizeDelta`,
// with its pivot `anchoredPosition` away from the anchors' point at the pivot. Equal anchors give
// a fixed-size element pinned to one point; anchors 0 and 1 stretch it with the parent.
//
//   {"type": "RectNode", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
//    "anchoredPosition": [0, 200], "sizeDelta": [600, 180]}
//
// An object of a canvas without a RectNode fills its parent. The node's x and y scale grow the
// element and its children about the pivot (for pops and pulses); its position is not used.
//
// `coversCanvas` lays the element out in the canvas's whole rect instead of its parent's (its
// parents' scales left out too): a screen's backdrop reaches under the notches while the screen's
// controls, its siblings, keep to the safe area their parent is fitted to.
#include <cstdint>
#include <cstring>

#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class RectNode : public Component {
 public:
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  bool coversCanvas() const { return coversCanvas_; }
  void setAnchorMin(Vec2 v) { write(anchorMin_, v); }
  void setAnchorMax(Vec2 v) { write(anchorMax_, v); }
  // Both anchors at one point: a fixed-size element pinned there.
  void setAnchors(Vec2 v) {
    write(anchorMin_, v);
    write(anchorMax_, v);
  }
  void setPivot(Vec2 v) { write(pivot_, v); }
  void setAnchoredPosition(Vec2 v) { write(anchoredPosition_, v); }
  void setSizeDelta(Vec2 v) { write(sizeDelta_, v); }
  void setCoversCanvas(bool covers) { write(coversCanvas_, covers); }
  // Moves on whenever a setter changes a setting's bits, and at every write by name (content, the
  // driver's `set`): while it stays, the settings are as they were, and the layout need not read
  // them to know.
  const std::uint32_t& settingsVersion() const { return settingsVersion_; }
  void onSettingWritten() override { ++settingsVersion_; }

  static void describe(Schema<RectNode>& s);

  // The element's rect inside a parent rect, both in the parent's units.
  Rect layoutIn(const Rect& parent) const;

  // Set by the latest layout pass: the rect in its parent's units (before node scales, the size
  // the element is laid out at), in the canvas's units (lower-left origin of the canvas, node
  // scales applied) and in screen pixels.
  const Rect& rect() const { return rect_; }
  const Rect& canvasRect() const { return canvasRect_; }
  const Rect& screenRect() const { return screenRect_; }
  void setComputedRects(const Rect& rect, const Rect& canvas, const Rect& screen) {
    rect_ = rect;
    canvasRect_ = canvas;
    screenRect_ = screen;
  }
  // Whether the rect's size differs from the one last taken here; takes the new one.
  bool takeSizeChange() {
    if (rect_.size() == toldSize_) return false;
    toldSize_ = rect_.size();
    return true;
  }

 private:
  // The same bits written again change nothing to lay out (a tween at rest, a fit that holds).
  template <class T>
  void write(T& setting, const T& value) {
    if (std::memcmp(&setting, &value, sizeof(T)) == 0) return;
    setting = value;
    ++settingsVersion_;
  }

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f};
  bool coversCanvas_ = false;
  std::uint32_t settingsVersion_ = 0;
  Rect rect_;
  Rect canvasRect_;
  Rect screenRect_;
  Vec2 toldSize_{0.0f};
};

}  // namespace platform

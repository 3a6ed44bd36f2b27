#pragma once
// The base of everything an interface draws (panels, images, buttons, labels, fields), and of
// the controls among them that take presses. The layout pass places each widget of an active
// canvas; the draw pass then asks it, in hierarchy order, to paint itself.
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class UiPainter;

// Where the latest layout pass put a widget.
struct UiPlacement {
  Rect pixels;  // on screen, every scale applied
  // Canvas units to pixels before node scales: text is rasterised at this size...
  float pixelsPerUnit = 1.0f;
  // ...and drawn this much larger (node scales, the rest of a world label's zoom).
  Vec2 scale{1.0f};
};

class Widget : public Component {
 public:
  virtual void draw(UiPainter& painter) const = 0;

  // Placed by the latest layout pass (active, on a canvas that is shown).
  bool isPlaced() const;
  const UiPlacement& placement() const { return placement_; }
  void place(const UiPlacement& placement) { placement_ = placement; }
  // Set by the interface when it flattens the canvases: the widget is in that tree of that build,
  // and placed while the tree is laid out (one mark a tree, not one a widget, each pass).
  void setTree(std::uint64_t build, std::uint32_t tree) {
    build_ = build;
    tree_ = tree;
  }

 private:
  UiPlacement placement_;
  std::uint64_t build_ = 0;  // none
  std::uint32_t tree_ = 0;
};

// A widget that takes presses. The interface routes a press to the topmost interactable control
// under the pointer; the same control hears the release, with whether the pointer is still on it.
class Control : public Widget {
 public:
  bool interactable = true;

  bool isPointerInside() const { return inside_; }  // the pointer is within its rect

  // Called by the interface's event pass.
  virtual void pointerDown() { held_ = true; }
  virtual void pointerUp(bool /*stillOver*/) { held_ = false; }
  void setPointerInside(bool inside) { inside_ = inside; }

 protected:
  bool held_ = false;  // pressed and not yet released
  bool inside_ = false;
};

}  // namespace platform

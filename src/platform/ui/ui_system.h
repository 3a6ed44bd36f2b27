#pragma once
// The interface service: before each frame it routes the pointer to the controls (presses,
// releases, clicks, enter and leave, the focused field's typing); after each frame it lays out
// every active canvas and fills the draw list the renderer draws over the scene. It never takes
// the pointer away from the game, which reads the raw pointer itself and may ask
// isPointerOverInteractable() to leave presses on the interface alone.
#include <cstdint>
#include <vector>

#include "platform/picture/draw_list.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas;
class Control;
class FrameLoop;
class TextInput;
class Widget;

class UiSystem {
 public:
  // Adds the event pass before each frame and the layout and drawing after it. Add it after input
  // (its events must be applied first) and before the renderer's drawing.
  void install(FrameLoop& loop);

  // Places every widget of every active canvas for the current screen size (platform::input()'s);
  // the event and the draw pass each begin with it.
  void layout();
  void routeEvents();
  void draw();

  const UiDrawList& drawList() const { return drawList_; }

  // The topmost interactable control under a point in pixels, as of the latest layout; null over
  // none, or over a panel that blocks presses.
  Control* controlAt(Vec2 pixels) const;
  // The pointer is on an interactable control or a blocking panel.
  bool isPointerOverInteractable() const;
  TextInput* focusedField() const;

  // Counts layout passes; a widget placed in the latest one is shown.
  std::uint64_t layoutPass() const { return pass_; }

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  struct HitArea {
    ComponentRef target;
    Rect pixels;
    bool blocks;  // a panel: no control beneath it takes the press
  };
  const HitArea* topAreaAt(Vec2 pixels) const;
  void layoutCanvas(Canvas& canvas, Vec2 screen);
  void blur();
  void typeIntoFocusedField();
  void updatePointerInside(Vec2 pointer, bool known);

  std::vector<Canvas*> canvases_;
  std::vector<Widget*> drawOrder_;    // valid from a layout to the end of the pass that ran it
  std::vector<HitArea> hitAreas_;     // bottom to top
  std::vector<ComponentRef> inside_;  // controls the pointer is within
  std::vector<ComponentRef> insideNow_;
  ComponentRef pressed_;
  ComponentRef focused_;
  UiDrawList drawList_;
  std::uint64_t pass_ = 0;
  bool warnedFullAtlas_ = false;
};

// The interface of this run.
UiSystem& ui();

}  // namespace platform

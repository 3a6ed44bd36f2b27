#pragma once
// The root of an interface tree. A screen canvas covers the screen and is authored for a
// reference resolution: its units are scaled by the screen's width, its height, or a blend of the
// two (`scaleMode` Match, by `matchWidthOrHeight`), or so that the whole reference fits on the
// screen (`scaleMode` Fit: by width on screens narrower than the reference, by height on wider
// ones; the other side gets more units than the reference). A world canvas is a label in the scene:
// a rect of `worldSize` canvas units (the node's scale turns them into world units) whose centre
// sits at the object's position, facing the screen, through `camera` (null: the main camera).
//
//   {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}
//   {"type": "Canvas", "referenceResolution": [1080, 1920], "scaleMode": "Fit"}
//   {"type": "Canvas", "mode": "World", "worldSize": [300, 100], "camera": "mainCamera"}
//
// World canvases draw beneath screen canvases; within each kind a lower `sortOrder` draws
// first, then the earlier made.
#include <optional>

#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class Camera;
struct CameraView;

enum class CanvasMode { Screen, World };
template <>
struct EnumNames<CanvasMode> {
  static constexpr std::array<std::string_view, 2> names{"Screen", "World"};
};

enum class CanvasScaleMode { Match, Fit };
template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr std::array<std::string_view, 2> names{"Match", "Fit"};
};

// How a screen canvas's units map to pixels: 2 ^ lerp(log2(w / refW), log2(h / refH), match).
float canvasScaleFor(Vec2 screenPixels, Vec2 referenceResolution, float matchWidthOrHeight);
// The scale at which the whole reference fits on the screen: min(w / refW, h / refH).
float canvasFitScaleFor(Vec2 screenPixels, Vec2 referenceResolution);

// A world label changes size with its distance: its glyphs are made at quarter-octave steps of
// its pixels per unit, 2 ^ (round(4 log2(ppu)) / 4), and scaled the rest of the way, so the
// atlas is not refilled every frame.
float worldGlyphPixelsPerUnit(float pixelsPerUnit);

// The same, for a label that moves a little each frame: while it stays well inside the step it
// was last in, the step is known without the logarithm.
class WorldGlyphStep {
 public:
  float sizeFor(float pixelsPerUnit);

 private:
  // Bounds of the step's inner part (the step less a 256th of it at each end, some sixty times
  // any error of log2 and exp2); low > high: none known.
  float low_ = 1.0f;
  float high_ = 0.0f;
  float size_ = 1.0f;
};

class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::Screen;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::Match;
  float matchWidthOrHeight = 0.0f;  // 0: by width, 1: by height
  int sortOrder = 0;
  Vec2 worldSize{200.0f, 100.0f};
  Ref<Camera> camera;

  static void describe(Schema<Canvas>& s);
  void onActivate() override;
  void onDeactivate() override;

  // Where the canvas lies this frame: its rect in its own units, and how its units become
  // pixels (pixel = origin + unit * pixelsPerUnit). None for a world canvas with no camera, or
  // behind it.
  struct Placement {
    Rect rect;
    Vec2 origin{0.0f};
    float pixelsPerUnit = 1.0f;
  };
  std::optional<Placement> place(Vec2 screenPixels) const;
  // The same, for a pass over many canvases: `view` is the view of projector()'s camera, worked
  // out once for all its labels (null when there is none; a screen canvas needs none).
  std::optional<Placement> place(Vec2 screenPixels, const CameraView* view) const;
  // The camera a world canvas is seen through: its own, or else the main one (`mainCamera`,
  // Camera::main() as a pass found it).
  const Camera* projector(const Camera* mainCamera) const;

 private:
  mutable bool warnedNoCamera_ = false;
};

}  // namespace platform

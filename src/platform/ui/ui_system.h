#pragma once
// The interface service: after each frame it lays out every active canvas; before the next one it
// routes the pointer to the controls laid out then, the ones on screen (presses, releases, clicks,
// enter and leave, the focused field's typing). Whoever shows the frame asks it to paint the draw
// list the renderer draws over the scene; headless runs never do. It never takes the pointer away
// from the game, which reads the raw pointer itself and may ask isPointerOverInteractable() to
// leave presses on the interface alone.
//
// The canvases' trees are kept flattened, in draw order, and rebuilt only when the shape of the
// scene has changed (Scene::shapeVersion), so a frame's layout is one walk over a flat list; an
// element whose parent kept its frame and whose own inputs are as they were keeps its own, a
// canvas keeps its placing while what it is placed from stays, and the hit areas are found
// again only when something that takes or blocks presses moved.
#include <array>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/picture/draw_list.h"
#include "platform/render/camera.h"
#include "platform/scene/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"

namespace platform {

class Component;
class Control;
class FrameLoop;
class Node;
class Panel;
class RectNode;
class TextInput;
class Widget;

class UiSystem {
 public:
  // Adds the event pass before each frame and the layout after it. Add it after input (its events
  // must be applied first) and before the renderer's drawing.
  void install(FrameLoop& loop);

  // Places every widget of every active canvas for the current screen size (platform::input()'s),
  // then tells the objects whose RectNode changed size and, if any were told, places again. The
  // frame's own layout runs after the frame; call it to see changes made since (a script command).
  void layout();
  // Lays out first when something may have moved since the latest layout (the screen's size, the
  // canvases, the shape of the scene), then routes the frame's pointer and typing.
  void routeEvents();
  // Fills the draw list from the latest layout, for the frame about to be shown.
  const UiDrawList& paint();
  // The draw list as last painted.
  const UiDrawList& drawList() const { return drawList_; }

  // The topmost interactable control under a point in pixels, as of the latest layout; null over
  // none, or over a panel that blocks presses.
  Control* controlAt(Vec2 pixels) const;
  // The pointer is on an interactable control or a blocking panel.
  bool isPointerOverInteractable() const;
  TextInput* focusedField() const;

  // Counts layout passes.
  std::uint64_t layoutPass() const { return pass_; }
  // The tree of that build of the flattened canvases was laid out in the latest pass: its
  // widgets are placed, and shown.
  bool isLaidOut(std::uint64_t build, std::uint32_t tree) const {
    return build != 0 && build == builds_ && trees_[tree].laidOut;
  }

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  // One object of a canvas's tree, after its parent in the flat list.
  struct Element {
    Node* node = nullptr;
    RectNode* rect = nullptr;  // null: it fills its parent
    std::uint32_t parent = 0;  // index in elements_; the canvas's root is its own parent
    std::uint32_t firstWidget = 0;
    std::uint32_t widgetCount = 0;
    std::uint32_t end = 0;  // past its last descendant
  };
  struct WidgetEntry {
    Widget* widget = nullptr;
    Control* control = nullptr;  // the widget, when it takes presses
    Panel* panel = nullptr;      // the widget, when it is a panel (which may block presses)
    ComponentRef ref;            // the widget, for the hit areas
    bool blocked = false;        // a panel that blocked presses when the hit areas were found
  };
  // An element's RectNode settings (by their version) and node scale (x and y, bit for bit), as
  // laid out; see inputsOf.
  using ElementInputs = std::array<std::uint64_t, 2>;
  // A canvas's placed rect, origin, pixels per unit and glyph size, bit for bit.
  using CanvasInputs = std::array<std::uint64_t, 4>;
  // What a canvas's placing is made from (its mode first): a screen canvas's screen, reference,
  // match and scale mode; a world canvas's camera view (by the view's stamp), its node's pose
  // version and its size. While they stay, the placing is last pass's.
  using PlacingKey = std::array<std::uint32_t, 7>;
  // Where an element's inputs are read from, and what they were when it was last laid out: a pass
  // that looks for changes reads these alone, through the pointers.
  struct Watch {
    const std::uint32_t* settings = nullptr;  // its RectNode's settings version (a zero without)
    const Vec3* scale = nullptr;               // its node's scale (a one for the canvas's root)
    ElementInputs kept{};
  };
  // Where an element lies in the latest pass: its rect in its parent's units and how its
  // children's units become pixels (pixel = origin + scale * unit).
  struct Frame {
    Rect local;
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};
    Rect pixels;
    bool moved = true;  // worked out afresh in the latest pass
    // Its rect's size reads as changed at every look (a NaN): asked again though it kept it.
    bool sizeUnsettled = false;
  };
  struct Tree {
    Canvas* canvas = nullptr;
    CanvasMode mode{};  // as sorted
    int sortOrder = 0;
    std::uint32_t firstElement = 0;
    std::uint32_t elementCount = 0;
    std::uint32_t firstWidget = 0;
    std::uint32_t widgetCount = 0;
    std::uint32_t firstHitWidget = 0;
    std::uint32_t hitWidgetCount = 0;
    bool laidOut = false;       // in the latest pass, at laidOutIn
    bool inputsKept = false;    // each frame's inputs were kept in the latest pass
    bool anyUnsettled = false;  // some frame's size is unsettled
    CanvasInputs laidOutIn{};
    float glyphPpu = 1.0f;
    WorldGlyphStep glyphStep;   // a world canvas's, kept from pass to pass
    bool placingKnown = false;  // placed from placingKey, as `placed`
    PlacingKey placingKey{};
    std::optional<Canvas::Placement> placed;
  };
  struct HitArea {
    ComponentRef target;
    Rect pixels;
    bool blocks;  // a panel: no control beneath it takes the press
  };
  // A camera's view, kept from pass to pass while the camera's pose and settings and the
  // screen stay; the stamp is new whenever the view is worked out again.
  struct KeptView {
    const Camera* camera = nullptr;
    std::uint64_t sequence = 0;
    std::uint32_t poseVersion = 0;
    std::array<std::uint32_t, 3> lens{};  // field of view, near and far clip
    glm::ivec2 screen{0};
    std::uint64_t stamp = 0;
    CameraView view;
  };

  void layoutIfChanged();
  bool treesAreCurrent() const;
  void rebuildTrees();
  void addElement(Node& node, std::uint32_t parent);
  // What a component is to the interface (role::kRect, kWidget, ...), by its dynamic type: the
  // casts are made once per type, not at every rebuild of the trees.
  std::uint8_t rolesOf(const Component& component);
  void placeAll();
  static ElementInputs inputsOf(const Watch& w);
  const Camera* mainCamera();
  // Asked once for each world label: inline while it is the camera asked for last in the pass
  // (nothing moves a camera within a pass).
  const KeptView& viewOf(const Camera& camera) {
    return passView_ && passView_->camera == &camera ? *passView_ : findView(camera);
  }
  const KeptView& findView(const Camera& camera);
  const std::optional<Canvas::Placement>& placingOf(Tree& tree, Vec2 screen);
  // Lays the tree out; true when its hit areas may have changed.
  bool placeTree(Tree& tree, Vec2 screen);
  bool placeElements(const Tree& tree, std::array<std::uint32_t, 2> span,
                     const Canvas::Placement& placed, bool placeEverything, bool& anyUnsettled);
  void findHitAreas();
  bool tellResized();
  const HitArea* topAreaAt(Vec2 pixels) const;
  void blur();
  void typeIntoFocusedField();
  void updatePointerInside(Vec2 pointer, bool known);

  struct KnownRoles {
    const std::type_info* type = nullptr;
    std::uint8_t roles = 0;
  };
  // Open addressing by the type's address, never emptied: a type's roles do not change. A type
  // that finds its few slots taken is asked of the casts each time (nothing is ever answered
  // for the wrong type).
  static constexpr std::size_t kKnownRoles = 256;  // far more than the interface's types
  static constexpr std::size_t kRoleProbes = 8;
  std::array<KnownRoles, kKnownRoles> knownRoles_{};

  std::vector<Canvas*> canvases_;  // active canvases, as they came
  bool canvasesChanged_ = true;
  // The flattened trees, valid while Scene::shapeVersion() is treesVersion_ and the canvases
  // have neither changed nor been reordered.
  std::vector<Tree> trees_;
  std::vector<Element> elements_;
  std::vector<WidgetEntry> widgets_;       // in draw order
  std::vector<std::uint32_t> hitWidgets_;  // the controls and panels among them, in order
  std::vector<Frame> frames_;              // one per element
  std::vector<Watch> watches_;             // one per element
  std::uint64_t treesVersion_ = 0;
  std::uint64_t builds_ = 0;  // the trees' builds, counted
  bool treesBuilt_ = false;
  bool hitAreasStale_ = true;  // the trees were rebuilt since the hit areas were found
  Vec2 laidOutScreen_{-1.0f};
  std::vector<KeptView> views_;         // since the trees were built
  const KeptView* passView_ = nullptr;  // the latest asked for in this pass, in views_
  std::uint64_t viewStamps_ = 0;
  const Camera* mainCamera_ = nullptr;  // this pass's, once asked for
  bool mainCameraFound_ = false;

  std::vector<std::uint32_t> changed_;  // the tree's elements whose own inputs changed, in order
  std::vector<RectNode*> resized_;      // found by the latest pass
  std::vector<ComponentRef> toTell_;    // the same, while their objects are told
  std::vector<HitArea> hitAreas_;       // bottom to top
  std::vector<ComponentRef> inside_;    // controls the pointer is within
  std::vector<ComponentRef> insideNow_;
  ComponentRef pressed_;
  ComponentRef focused_;
  UiDrawList drawList_;
  std::uint64_t pass_ = 0;
  bool telling_ = false;
  bool warnedFullAtlas_ = false;
};

// The interface of this run.
UiSystem& ui();

}  // namespace platform

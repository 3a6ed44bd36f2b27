#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "platform/core/log.h"
#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/widget.h"

namespace platform {

UiSystem& ui() {
  static UiSystem system;
  return system;
}

void UiSystem::install(FrameLoop& loop) {
  loop.addBeforeFrame([this] { routeEvents(); });
  loop.addAfterFrame([this] { layout(); });
}

void UiSystem::addCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvases_.push_back(&canvas);
  canvasesChanged_ = true;
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  canvasesChanged_ = true;
}

// ---- layout -----------------------------------------------------------------------------------

namespace {

// By memcpy: the web build's library has no std::bit_cast.
template <class Bits, class T>
Bits bitsAs(const T& value) {
  static_assert(sizeof(Bits) == sizeof(T));
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
std::uint32_t bitsOf(float f) { return bitsAs<std::uint32_t>(f); }
std::uint64_t bitsOf(Vec2 v) { return bitsAs<std::uint64_t>(v); }

// Without a branch: most of what a pass compares is as it was.
template <class Bits, std::size_t N>
bool sameBits(const std::array<Bits, N>& a, const std::array<Bits, N>& b) {
  Bits differ = 0;
  for (std::size_t k = 0; k < N; ++k) differ |= a[k] ^ b[k];
  return differ == 0;
}

// A size change may move what the told components fit (a safe area's panel): so many more passes
// follow at most; what the last one finds is shown in the next frame.
constexpr int kResizePasses = 2;

// World canvases draw beneath screen canvases; then the lower sort order, then the earlier made.
bool drawsBefore(const Canvas* a, const Canvas* b) {
  const auto key = [](const Canvas* c) {
    return std::tuple(c->mode == CanvasMode::Screen, c->sortOrder, c->sequence());
  };
  return key(a) < key(b);
}

// What rolesOf answers: the interface classes a component is.
namespace role {
constexpr std::uint8_t kRect = 1, kWidget = 2, kControl = 4, kPanel = 8, kCanvas = 16;
}

template <class Hook>
void tellComponents(Object& object, Hook hook) {
  // By index: a hook may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) hook(*object.components()[i]);
}

}  // namespace

bool UiSystem::treesAreCurrent() const {
  if (!treesBuilt_ || canvasesChanged_ || treesVersion_ != Scene::shapeVersion()) return false;
  // A canvas's sort order and mode are plain settings: they may have changed since.
  const bool resorted = std::any_of(trees_.begin(), trees_.end(), [](const Tree& t) {
    return t.canvas->sortOrder != t.sortOrder || t.canvas->mode != t.mode;
  });
  if (!resorted) return true;
  for (std::size_t i = 1; i < trees_.size(); ++i)
    if (drawsBefore(trees_[i].canvas, trees_[i - 1].canvas)) return false;
  return true;
}

void UiSystem::rebuildTrees() {
  trees_.clear();
  elements_.clear();
  watches_.clear();
  widgets_.clear();
  hitWidgets_.clear();
  std::sort(canvases_.begin(), canvases_.end(), drawsBefore);
  for (Canvas* canvas : canvases_) {
    Tree tree;
    tree.canvas = canvas;
    tree.mode = canvas->mode;
    tree.sortOrder = canvas->sortOrder;
    tree.firstElement = static_cast<std::uint32_t>(elements_.size());
    tree.firstWidget = static_cast<std::uint32_t>(widgets_.size());
    addElement(canvas->node(), tree.firstElement);
    tree.elementCount = static_cast<std::uint32_t>(elements_.size()) - tree.firstElement;
    tree.widgetCount = static_cast<std::uint32_t>(widgets_.size()) - tree.firstWidget;
    tree.firstHitWidget = static_cast<std::uint32_t>(hitWidgets_.size());
    for (std::uint32_t w = tree.firstWidget; w < tree.firstWidget + tree.widgetCount; ++w)
      if (widgets_[w].control || widgets_[w].panel) hitWidgets_.push_back(w);
    tree.hitWidgetCount = static_cast<std::uint32_t>(hitWidgets_.size()) - tree.firstHitWidget;
    trees_.push_back(tree);
  }
  ++builds_;
  for (std::uint32_t t = 0; t < trees_.size(); ++t)
    for (std::uint32_t w = trees_[t].firstWidget; w < trees_[t].firstWidget + trees_[t].widgetCount;
         ++w)
      widgets_[w].widget->setTree(builds_, t);
  frames_.resize(elements_.size());
  views_.clear();
  passView_ = nullptr;
  hitAreasStale_ = true;
  treesVersion_ = Scene::shapeVersion();
  canvasesChanged_ = false;
  treesBuilt_ = true;
}

std::uint8_t UiSystem::rolesOf(const Component& component) {
  const std::type_info& type = typeid(component);
  // Fibonacci hashing spreads type records that lie a multiple of the table apart.
  const std::size_t home = static_cast<std::size_t>(
      (reinterpret_cast<std::uintptr_t>(&type) * 0x9e3779b97f4a7c15ULL) >> 56);
  KnownRoles* free = nullptr;
  for (std::size_t probe = 0; probe < kRoleProbes; ++probe) {
    KnownRoles& known = knownRoles_[(home + probe) % kKnownRoles];
    if (known.type == &type) return known.roles;
    if (!known.type) {
      free = &known;
      break;
    }
  }
  const Component* c = &component;
  const auto roles =
      static_cast<std::uint8_t>((dynamic_cast<const RectNode*>(c) ? role::kRect : 0) |
                                (dynamic_cast<const Widget*>(c) ? role::kWidget : 0) |
                                (dynamic_cast<const Control*>(c) ? role::kControl : 0) |
                                (dynamic_cast<const Panel*>(c) ? role::kPanel : 0) |
                                (dynamic_cast<const Canvas*>(c) ? role::kCanvas : 0));
  if (free) *free = {&type, roles};
  return roles;
}

// The object and its active descendants, depth first: parents before children, children in
// sibling order, which is the order they draw in.
void UiSystem::addElement(Node& node, std::uint32_t parent) {
  Object& object = node.object();
  if (!object.activeInHierarchy() || object.isBeingDestroyed()) return;
  const auto index = static_cast<std::uint32_t>(elements_.size());
  Element element;
  element.node = &node;
  element.parent = parent;
  element.firstWidget = static_cast<std::uint32_t>(widgets_.size());
  for (const auto& c : object.components()) {
    const std::uint8_t roles = rolesOf(*c);
    if (!element.rect && (roles & role::kRect)) {
      element.rect = static_cast<RectNode*>(c.get());
      continue;
    }
    if (!(roles & role::kWidget)) continue;
    auto* widget = static_cast<Widget*>(c.get());
    widgets_.push_back({widget, roles & role::kControl ? static_cast<Control*>(widget) : nullptr,
                        roles & role::kPanel ? static_cast<Panel*>(widget) : nullptr,
                        ComponentRef(widget)});
  }
  element.widgetCount = static_cast<std::uint32_t>(widgets_.size()) - element.firstWidget;
  elements_.push_back(element);
  // The root's scale is the canvas's own placing, not an input.
  static const std::uint32_t kNoSettings = 0;
  static const Vec3 kUnitScale(1.0f);
  watches_.push_back({element.rect ? &element.rect->settingsVersion() : &kNoSettings,
                      parent == index ? &kUnitScale : &node.localScale(), {}});
  for (Node* child : node.children()) {
    // A canvas inside another is laid out on its own.
    const auto& components = child->object().components();
    if (std::any_of(components.begin(), components.end(),
                    [this](const auto& c) { return (rolesOf(*c) & role::kCanvas) != 0; }))
      continue;
    addElement(*child, index);
  }
  elements_[index].end = static_cast<std::uint32_t>(elements_.size());
}

const Camera* UiSystem::mainCamera() {
  if (!mainCameraFound_) mainCamera_ = Camera::main();
  mainCameraFound_ = true;
  return mainCamera_;
}

const UiSystem::KeptView& UiSystem::findView(const Camera& camera) {
  const std::uint32_t pose = camera.node().poseVersion();
  const std::array<std::uint32_t, 3> lens{bitsOf(camera.fieldOfView), bitsOf(camera.nearClip),
                                          bitsOf(camera.farClip)};
  const glm::ivec2 screen = screenSize();
  auto kept = std::find_if(views_.begin(), views_.end(),
                           [&camera](const KeptView& k) { return k.camera == &camera; });
  if (kept == views_.end()) kept = views_.emplace(views_.end());
  passView_ = &*kept;
  if (kept->camera == &camera && kept->sequence == camera.sequence() && kept->poseVersion == pose &&
      kept->lens == lens && kept->screen == screen)
    return *kept;
  *kept = {&camera, camera.sequence(), pose, lens, screen, ++viewStamps_, camera.view()};
  return *kept;
}

const std::optional<Canvas::Placement>& UiSystem::placingOf(Tree& tree, Vec2 screen) {
  const Canvas& canvas = *tree.canvas;
  PlacingKey key{};
  const CameraView* view = nullptr;
  if (canvas.mode == CanvasMode::Screen) {
    key = {0,
           bitsOf(screen.x),
           bitsOf(screen.y),
           bitsOf(canvas.referenceResolution.x),
           bitsOf(canvas.referenceResolution.y),
           bitsOf(canvas.matchWidthOrHeight),
           static_cast<std::uint32_t>(canvas.scaleMode)};
  } else {
    const Camera* shownBy = canvas.projector(mainCamera());
    if (!shownBy) {
      tree.placingKnown = false;
      tree.placed = canvas.place(screen, nullptr);
      return tree.placed;
    }
    const KeptView& kept = viewOf(*shownBy);
    view = &kept.view;
    key = {1,
           static_cast<std::uint32_t>(kept.stamp),
           static_cast<std::uint32_t>(kept.stamp >> 32),
           canvas.node().poseVersion(),
           bitsOf(canvas.worldSize.x),
           bitsOf(canvas.worldSize.y),
           0};
  }
  if (tree.placingKnown && sameBits(tree.placingKey, key)) return tree.placed;
  tree.placed = canvas.place(screen, view);
  tree.placingKey = key;
  tree.placingKnown = true;
  if (tree.placed) {
    const float ppu = tree.placed->pixelsPerUnit;
    tree.glyphPpu = canvas.mode == CanvasMode::Screen ? ppu : tree.glyphStep.sizeFor(ppu);
  }
  return tree.placed;
}

// What an element's frame is made from besides its parent's frame: its RectNode's settings, by
// the version every write of them moves on, and its node's scale, bit for bit. An element whose
// parent did not move and whose own inputs are as they were keeps last pass's frame.
UiSystem::ElementInputs UiSystem::inputsOf(const Watch& w) {
  return {*w.settings, bitsOf(Vec2(*w.scale))};
}

bool UiSystem::placeTree(Tree& tree, Vec2 screen) {
  const bool wasLaidOut = tree.laidOut;
  const std::optional<Canvas::Placement>& placed = placingOf(tree, screen);
  if (!placed) {
    tree.laidOut = false;
    return wasLaidOut;
  }
  const CanvasInputs canvasIn{bitsOf(placed->rect.min), bitsOf(placed->rect.max),
                              bitsOf(placed->origin),
                              bitsOf(Vec2(placed->pixelsPerUnit, tree.glyphPpu))};
  const bool canvasMoved = !tree.laidOut || !sameBits(canvasIn, tree.laidOutIn);
  // A canvas that moves (a world label under a moving camera) lays out everything and keeps no
  // inputs; once it stays, one pass keeps them and the next compares.
  const bool placeEverything = canvasMoved || !tree.inputsKept;
  tree.laidOutIn = canvasIn;
  tree.laidOut = true;
  tree.inputsKept = !canvasMoved;
  bool hitsMoved = !wasLaidOut;
  const std::uint32_t end = tree.firstElement + tree.elementCount;
  // First which elements' own inputs changed: where none did, nothing moves.
  changed_.clear();
  if (!placeEverything) {
    // Through plain pointers: the stores to the frames do not make the lists be read again.
    const Watch* watches = watches_.data();
    Frame* frames = frames_.data();
    for (std::uint32_t i = tree.firstElement; i < end; ++i) {
      Frame& frame = frames[i];
      frame.moved = !sameBits(inputsOf(watches[i]), watches[i].kept);
      if (frame.moved) changed_.push_back(i);
    }
    if (changed_.empty() && !tree.anyUnsettled) return hitsMoved;
  }
  // Then those and their children are laid out again, parents before children: where no size is
  // unsettled, only the changed elements' subtrees are walked, in order.
  if (placeEverything || tree.anyUnsettled) {
    changed_.clear();
    changed_.push_back(tree.firstElement);
  }
  bool anyUnsettled = false;
  std::uint32_t walked = tree.firstElement;
  for (const std::uint32_t top : changed_) {
    if (top < walked) continue;  // inside a subtree walked already
    walked = placeEverything || tree.anyUnsettled ? end : elements_[top].end;
    hitsMoved =
        placeElements(tree, {top, walked}, *placed, placeEverything, anyUnsettled) || hitsMoved;
  }
  tree.anyUnsettled = anyUnsettled;
  return hitsMoved;
}

// Lays out the elements of a span of the tree that moved: those placeEverything says, those whose
// own inputs changed and the children of those that moved. True when a control or a panel that
// blocks moved.
bool UiSystem::placeElements(const Tree& tree, std::array<std::uint32_t, 2> span,
                             const Canvas::Placement& placed, bool placeEverything,
                             bool& anyUnsettled) {
  const float ppu = placed.pixelsPerUnit;
  const float glyphPpu = tree.glyphPpu;
  bool hitsMoved = false;
  for (std::uint32_t i = span[0]; i < span[1]; ++i) {
    const Element& e = elements_[i];
    Frame& frame = frames_[i];
    const bool root = e.parent == i;
    // A backdrop that covers the canvas is laid out as if it were the root's child.
    const auto inCanvas = [&] { return root || (e.rect && e.rect->coversCanvas()); };
    if (placeEverything)
      frame.moved = true;
    else if (!frame.moved)
      frame.moved = !inCanvas() && frames_[e.parent].moved;
    if (!frame.moved) {
      // It keeps its frame, its rects and its widgets' placements: the size it was told stays.
      if (frame.sizeUnsettled && e.rect->takeSizeChange()) resized_.push_back(e.rect);
      anyUnsettled = anyUnsettled || frame.sizeUnsettled;
      continue;
    }
    if (tree.inputsKept) watches_[i].kept = inputsOf(watches_[i]);
    const Frame* parent = inCanvas() ? nullptr : &frames_[e.parent];
    const Rect& outerLocal = parent ? parent->local : placed.rect;
    const Vec2 outerOrigin = parent ? parent->origin : placed.origin;
    const Vec2 outerScale = parent ? parent->scale : Vec2(ppu);
    const Rect local = e.rect && !root ? e.rect->layoutIn(outerLocal) : outerLocal;
    const Vec2 pivot = e.rect ? e.rect->pivot() : Vec2(0.5f);
    const Vec2 pivotPoint = local.min + local.size() * pivot;
    // The node's scale grows the element and its children about the pivot.
    const Vec2 grow = root ? Vec2(1.0f) : Vec2(e.node->localScale());
    const Vec2 childOrigin = outerOrigin + outerScale * (pivotPoint - grow * pivotPoint);
    const Vec2 childScale = outerScale * grow;
    frame.local = local;
    frame.origin = childOrigin;
    frame.scale = childScale;
    const Vec2 a = childOrigin + childScale * local.min, b = childOrigin + childScale * local.max;
    frame.pixels = {glm::min(a, b), glm::max(a, b)};
    frame.sizeUnsettled = false;
    if (e.rect) {
      e.rect->setComputedRects(local,
                               {(frame.pixels.min - placed.origin) / ppu,
                                (frame.pixels.max - placed.origin) / ppu},
                               frame.pixels);
      if (e.rect->takeSizeChange()) resized_.push_back(e.rect);
      const Vec2 size = e.rect->rect().size();
      frame.sizeUnsettled = !(size == size);
      anyUnsettled = anyUnsettled || frame.sizeUnsettled;
    }
    for (std::uint32_t w = e.firstWidget; w < e.firstWidget + e.widgetCount; ++w) {
      const WidgetEntry& entry = widgets_[w];
      entry.widget->place({frame.pixels, glyphPpu, glm::abs(frame.scale) / glyphPpu});
      hitsMoved = hitsMoved || entry.control || entry.blocked;
    }
  }
  return hitsMoved;
}

// The hit areas of every laid-out tree, bottom to top, from its widgets' placements.
void UiSystem::findHitAreas() {
  hitAreas_.clear();
  for (const Tree& tree : trees_) {
    const std::uint32_t end = tree.firstHitWidget + tree.hitWidgetCount;
    for (std::uint32_t h = tree.firstHitWidget; h < end; ++h) {
      WidgetEntry& entry = widgets_[hitWidgets_[h]];
      entry.blocked = entry.panel && entry.panel->blocksPresses;
      if (!tree.laidOut) continue;
      const Rect& pixels = entry.widget->placement().pixels;
      if (entry.control) hitAreas_.push_back({entry.ref, pixels, false});
      if (entry.blocked) hitAreas_.push_back({entry.ref, pixels, true});
    }
  }
  hitAreasStale_ = false;
}

void UiSystem::placeAll() {
  if (!treesAreCurrent()) rebuildTrees();
  ++pass_;
  resized_.clear();
  const Vec2 screen(static_cast<float>(input().screenWidth()),
                    static_cast<float>(input().screenHeight()));
  laidOutScreen_ = screen;
  // Each camera's view once, however many world labels it shows.
  mainCameraFound_ = false;
  passView_ = nullptr;
  bool hitsMoved = hitAreasStale_;
  for (Tree& tree : trees_) hitsMoved = placeTree(tree, screen) || hitsMoved;
  for (const std::uint32_t w : hitWidgets_) {
    const WidgetEntry& entry = widgets_[w];
    hitsMoved = hitsMoved || (entry.panel && entry.blocked != entry.panel->blocksPresses);
  }
  if (hitsMoved) findHitAreas();
}

// Tells the objects whose RectNode the latest pass found at a new size; true when any were.
bool UiSystem::tellResized() {
  if (resized_.empty() || telling_) return false;
  toTell_.clear();
  for (RectNode* rect : resized_) toTell_.push_back(ComponentRef(rect));
  resized_.clear();
  telling_ = true;
  // Through handles: a hook may destroy or deactivate anything.
  for (const ComponentRef& ref : toTell_) {
    Component* rect = ref.get();
    if (rect && rect->isActive())
      tellComponents(rect->object(), [](Component& c) { c.onRectSizeChanged(); });
  }
  telling_ = false;
  return true;
}

void UiSystem::layout() {
  placeAll();
  for (int pass = 0; pass < kResizePasses && tellResized(); ++pass) placeAll();
  tellResized();
}

void UiSystem::layoutIfChanged() {
  const Vec2 screen(static_cast<float>(input().screenWidth()),
                    static_cast<float>(input().screenHeight()));
  if (!treesAreCurrent() || screen != laidOutScreen_) layout();
}

// ---- hit testing and events -------------------------------------------------------------------

const UiSystem::HitArea* UiSystem::topAreaAt(Vec2 p) const {
  for (auto it = hitAreas_.rbegin(); it != hitAreas_.rend(); ++it) {
    if (!it->pixels.contains(p)) continue;
    const Component* target = it->target.get();
    if (!target || !target->isActive()) continue;
    if (it->blocks) return &*it;
    if (static_cast<const Control*>(target)->interactable) return &*it;
  }
  return nullptr;
}

Control* UiSystem::controlAt(Vec2 pixels) const {
  const HitArea* area = topAreaAt(pixels);
  return area && !area->blocks ? static_cast<Control*>(area->target.get()) : nullptr;
}

bool UiSystem::isPointerOverInteractable() const {
  return input().pointerSeen() && topAreaAt(input().pointerPosition()) != nullptr;
}

TextInput* UiSystem::focusedField() const { return dynamic_cast<TextInput*>(focused_.get()); }

void UiSystem::blur() {
  if (TextInput* field = focusedField()) field->blur();
  focused_ = nullptr;
}

void UiSystem::updatePointerInside(Vec2 pointer, bool known) {
  insideNow_.clear();
  if (known)
    for (const HitArea& area : hitAreas_)
      if (!area.blocks && area.pixels.contains(pointer)) insideNow_.push_back(area.target);
  for (const ComponentRef& was : inside_) {
    if (std::find(insideNow_.begin(), insideNow_.end(), was) != insideNow_.end()) continue;
    auto* control = static_cast<Control*>(was.get());
    if (!control) continue;
    control->setPointerInside(false);
    if (control->isActive())
      tellComponents(control->object(), [](Component& c) { c.onPointerExit(); });
  }
  for (const ComponentRef& now : insideNow_) {
    if (std::find(inside_.begin(), inside_.end(), now) != inside_.end()) continue;
    auto* control = static_cast<Control*>(now.get());
    if (!control || !control->isActive()) continue;
    control->setPointerInside(true);
    tellComponents(control->object(), [](Component& c) { c.onPointerEnter(); });
  }
  inside_.swap(insideNow_);
}

void UiSystem::typeIntoFocusedField() {
  TextInput* field = focusedField();
  if (!field) return;
  if (!field->isActive() || !field->interactable || !field->isFocused()) {
    blur();
    return;
  }
  const Input& in = input();
  if (!in.textThisFrame().empty()) field->type(in.textThisFrame());
  for (const std::string& key : in.keysThisFrame()) {
    field->pressKey(key);
    if (!field->isFocused()) {
      focused_ = nullptr;
      return;
    }
  }
}

void UiSystem::routeEvents() {
  layoutIfChanged();
  const Input& in = input();
  const Vec2 pointer = in.pointerPosition();
  updatePointerInside(pointer, in.pointerSeen());
  // A control hidden while held lets go: showing it again does not bring the press back.
  if (auto* held = static_cast<Control*>(pressed_.get()); held && !held->isPlaced()) {
    held->pointerUp(false);
    pressed_ = nullptr;
  }
  if (in.pointerPressedThisFrame()) {
    Control* target = controlAt(pointer);
    auto* field = dynamic_cast<TextInput*>(target);
    if (focusedField() != field) {
      blur();
      if (field) {
        field->focus();
        focused_ = ComponentRef(field);
      }
    }
    pressed_ = ComponentRef(target);
    if (target) target->pointerDown();
  }
  if (in.pointerReleasedThisFrame()) {
    auto* held = static_cast<Control*>(pressed_.get());
    pressed_ = nullptr;
    if (held) held->pointerUp(held->isActive() && controlAt(pointer) == held);
  }
  typeIntoFocusedField();
}

// ---- drawing ----------------------------------------------------------------------------------

const UiDrawList& UiSystem::paint() {
  // The flat lists may hold widgets destroyed since the latest layout.
  if (!treesAreCurrent()) layout();
  for (bool first = true;; first = false) {
    drawList_.clear();
    UiPainter painter(drawList_);
    for (const WidgetEntry& entry : widgets_)
      if (entry.widget->isPlaced()) entry.widget->draw(painter);
    if (painter.fullAtlases().empty()) break;
    // A full atlas is first emptied and the frame drawn again, making only the glyphs it shows;
    // when even the frame's own glyphs do not fit, the atlas grows.
    bool redraw = false;
    for (const Font* font : painter.fullAtlases()) {
      if (first) font->clearAtlas();
      redraw = (first || font->growAtlas()) || redraw;
    }
    if (redraw) continue;
    if (!warnedFullAtlas_) {
      log::error("a font's glyph atlas cannot hold this frame's text; some letters are left out");
      warnedFullAtlas_ = true;
    }
    break;
  }
  return drawList_;
}

}  // namespace platform

#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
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
  loop.addAfterFrame([this] { draw(); });
}

void UiSystem::addCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

// ---- layout -----------------------------------------------------------------------------------

namespace {

// Lays out one canvas's tree. Positions map to pixels as origin + scale * p, per axis.
struct CanvasWalk {
  std::uint64_t pass;
  float canvasPixelsPerUnit;
  Vec2 canvasOrigin;
  float glyphPixelsPerUnit;
  std::vector<Widget*>& drawOrder;
  std::function<void(Component&, const Rect&, bool)> addHitArea;

  void visit(Object& object, const Rect& parent, Vec2 origin, Vec2 scale, bool root) {
    if (!object.activeInHierarchy()) return;
    RectNode* rectNode = nullptr;
    for (const auto& c : object.components())
      if (auto* r = dynamic_cast<RectNode*>(c.get())) {
        rectNode = r;
        break;
      }
    const Rect local = rectNode && !root ? rectNode->layoutIn(parent) : parent;
    const Vec2 pivot = rectNode ? rectNode->pivot : Vec2(0.5f);
    const Vec2 pivotPoint = local.min + local.size() * pivot;
    // The node's scale grows the element and its children about the pivot.
    const Vec2 grow = root ? Vec2(1.0f) : Vec2(object.node().localScale());
    const Vec2 childOrigin = origin + scale * (pivotPoint - grow * pivotPoint);
    const Vec2 childScale = scale * grow;
    const Vec2 a = childOrigin + childScale * local.min, b = childOrigin + childScale * local.max;
    const Rect pixels{glm::min(a, b), glm::max(a, b)};
    if (rectNode)
      rectNode->setComputedRects({(pixels.min - canvasOrigin) / canvasPixelsPerUnit,
                                  (pixels.max - canvasOrigin) / canvasPixelsPerUnit},
                                 pixels);
    const UiPlacement placement{pixels, glyphPixelsPerUnit,
                                glm::abs(childScale) / glyphPixelsPerUnit};
    for (const auto& c : object.components()) {
      auto* widget = dynamic_cast<Widget*>(c.get());
      if (!widget) continue;
      widget->place(placement, pass);
      drawOrder.push_back(widget);
      if (dynamic_cast<Control*>(widget)) addHitArea(*widget, pixels, false);
      if (auto* panel = dynamic_cast<Panel*>(widget); panel && panel->blocksPresses)
        addHitArea(*widget, pixels, true);
    }
    for (Node* child : object.node().children()) {
      Object& next = child->object();
      // A canvas inside another is laid out on its own.
      if (next.getComponent<Canvas>()) continue;
      visit(next, local, childOrigin, childScale, false);
    }
  }
};

}  // namespace

void UiSystem::layoutCanvas(Canvas& canvas, Vec2 screen) {
  const auto placed = canvas.place(screen);
  if (!placed) return;
  const float ppu = placed->pixelsPerUnit;
  // A world label changes size with its distance: its glyphs are made at quarter-octave steps
  // and scaled the rest of the way, so the atlas is not refilled every frame.
  const float glyphPpu =
      canvas.mode == CanvasMode::Screen ? ppu : std::exp2(std::round(std::log2(ppu) * 4.0f) / 4.0f);
  CanvasWalk walk{pass_,
                  ppu,
                  placed->origin,
                  glyphPpu,
                  drawOrder_,
                  [this](Component& target, const Rect& pixels, bool blocks) {
                    hitAreas_.push_back({ComponentRef(&target), pixels, blocks});
                  }};
  walk.visit(canvas.object(), placed->rect, placed->origin, Vec2(ppu), true);
}

void UiSystem::layout() {
  ++pass_;
  drawOrder_.clear();
  hitAreas_.clear();
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    const auto key = [](const Canvas* c) {
      return std::tuple(c->mode == CanvasMode::Screen, c->sortOrder, c->sequence());
    };
    return key(a) < key(b);
  });
  const Vec2 screen(static_cast<float>(input().screenWidth()),
                    static_cast<float>(input().screenHeight()));
  for (Canvas* canvas : canvases_) layoutCanvas(*canvas, screen);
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

namespace {

template <class Hook>
void tellComponents(Object& object, Hook hook) {
  // By index: a hook may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) hook(*object.components()[i]);
}

}  // namespace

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
  layout();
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

void UiSystem::draw() {
  layout();
  for (int attempt = 0; attempt < 2; ++attempt) {
    drawList_.clear();
    UiPainter painter(drawList_);
    for (const Widget* widget : drawOrder_) widget->draw(painter);
    if (painter.fullAtlases().empty()) return;
    // A full atlas is emptied and the frame drawn again, making only the glyphs it shows.
    if (attempt == 0) {
      for (const Font* font : painter.fullAtlases()) font->clearAtlas();
    } else if (!warnedFullAtlas_) {
      log::error("a font's glyph atlas cannot hold this frame's text; some letters are left out");
      warnedFullAtlas_ = true;
    }
  }
}

}  // namespace platform

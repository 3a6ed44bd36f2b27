#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace platform {

float canvasScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  const float byWidth = std::log2(screen.x / reference.x);
  const float byHeight = std::log2(screen.y / reference.y);
  return std::exp2(lerp(byWidth, byHeight, clamp01(match)));
}

float canvasFitScaleFor(Vec2 screen, Vec2 reference) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float worldGlyphPixelsPerUnit(float ppu) {
  return std::exp2(std::round(std::log2(ppu) * 4.0f) / 4.0f);
}

float WorldGlyphStep::sizeFor(float ppu) {
  if (ppu >= low_ && ppu <= high_) return size_;
  const float step = std::round(std::log2(ppu) * 4.0f);
  size_ = std::exp2(step / 4.0f);
  // A 256th of a step from either end: 4 log2 of anything inside is that much nearer `step`
  // than the rounding point, some sixty times the error log2 and exp2 may make.
  constexpr float kMargin = 1.0f / 256.0f;
  low_ = std::exp2((step - 0.5f + kMargin) / 4.0f);
  high_ = std::exp2((step + 0.5f - kMargin) / 4.0f);
  // Among the subnormal floats a bound rounds into the next step, and past the largest float it
  // is infinite: nothing is kept there.
  if (!(low_ >= std::numeric_limits<float>::min() && high_ <= std::numeric_limits<float>::max())) {
    low_ = 1.0f;
    high_ = 0.0f;
  }
  return size_;
}

void Canvas::describe(Schema<Canvas>& s) {
  s.setting("mode", &Canvas::mode);
  s.setting("referenceResolution", &Canvas::referenceResolution);
  s.setting("scaleMode", &Canvas::scaleMode);
  s.setting("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  s.setting("sortOrder", &Canvas::sortOrder);
  s.setting("worldSize", &Canvas::worldSize);
  s.setting("camera", &Canvas::camera);
}

void Canvas::onActivate() { ui().addCanvas(*this); }
void Canvas::onDeactivate() { ui().removeCanvas(*this); }

const Camera* Canvas::projector(const Camera* mainCamera) const {
  return camera ? camera.get() : mainCamera;
}

std::optional<Canvas::Placement> Canvas::place(Vec2 screen) const {
  if (mode == CanvasMode::Screen) return place(screen, nullptr);
  const Camera* shownBy = projector(Camera::main());
  const CameraView view = shownBy ? shownBy->view() : CameraView{};
  return place(screen, shownBy ? &view : nullptr);
}

std::optional<Canvas::Placement> Canvas::place(Vec2 screen, const CameraView* view) const {
  if (mode == CanvasMode::Screen) {
    const float scale = scaleMode == CanvasScaleMode::Fit
                            ? canvasFitScaleFor(screen, referenceResolution)
                            : canvasScaleFor(screen, referenceResolution, matchWidthOrHeight);
    return Placement{{{0.0f, 0.0f}, screen / scale}, {0.0f, 0.0f}, scale};
  }
  if (!view) {
    if (!warnedNoCamera_)
      log::error("world canvas " + object().scene().pathOf(object()) + " has no camera to show it");
    warnedNoCamera_ = true;
    return std::nullopt;
  }
  // The label faces the screen: its height on screen is that of a world-up segment as tall as the
  // canvas, standing at the object's position.
  const Vec3 at = node().position();
  const float height = worldSize.y * node().worldScale().y;
  const Vec3 centre = view->toScreen(at);
  const Vec3 top = view->toScreen(at + Vec3(0.0f, height, 0.0f));
  if (centre.z <= 0.0f || top.z <= 0.0f || worldSize.y <= 0.0f) return std::nullopt;
  const float pixelsPerUnit = glm::length(Vec2(top) - Vec2(centre)) / worldSize.y;
  if (!(pixelsPerUnit > 0.0f)) return std::nullopt;
  const Rect rect{{0.0f, 0.0f}, worldSize};
  return Placement{rect, Vec2(centre) - rect.centre() * pixelsPerUnit, pixelsPerUnit};
}

}  // namespace platform

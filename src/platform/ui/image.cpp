/*
 * Paints a picture whole, cut along one axis or swept around its centre, cutting the uv along with
 * the shape so the picture is cropped rather than squeezed. Image::draw hands its settings to
 * paintFilled, which clamps the amount and picks the shape; paintRadial builds a sweep as one
 * triangle fan.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/math.h"
#include "platform/ui/ui_painter.h"

namespace platform {

namespace {

// Radians counterclockwise from the right edge, with y up: Top is a quarter turn, Left a half.
float startAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right:
      return 0.0f;
    case FillOrigin::Top:
      return 0.5f * kPi;
    case FillOrigin::Left:
      return kPi;
    case FillOrigin::Bottom:
      return 1.5f * kPi;
  }
  return 0.0f;
}

// The angle is taken in the picture's own square (-1..1 on both axes), so a quarter fill is a
// quarter of the picture whatever the rect's shape.
void paintRadial(UiPainter& painter, const Rect& pixels, const Color& color, const Picture* picture,
                 const ImageFill& fill, float amount) {
  const float start = startAngle(fill.origin);
  const float turn = fill.clockwise ? -1.0f : 1.0f;
  const float sweep = amount * kTurn;
  std::array<float, 6> steps{};  // how far along the sweep each point lies
  std::size_t count = 0;
  steps[count++] = 0.0f;
  // The corners lie a quarter turn apart; the first one passed is less than a quarter away.
  float corner = std::fmod(turn * (0.25f * kPi - start), 0.5f * kPi);
  // fmod keeps the sign of its input, so a result at or below zero moves on a quarter turn: from
  // Right clockwise, -45 degrees becomes 45.
  if (corner <= 0.0f) corner += 0.5f * kPi;
  // Stopping at five leaves room for the closing step. A quarter fill has steps at 0, 45 and 90
  // degrees; a full one uses all six, both ends and four corners.
  for (; corner < sweep && count < 5; corner += 0.5f * kPi) steps[count++] = corner;
  steps[count++] = sweep;

  const Vec2 centre = pixels.centre(), half = pixels.size() * 0.5f;
  std::array<UiVertex, 7> fan{};
  fan[0] = {centre, {0.5f, 0.5f}, color};
  for (std::size_t i = 0; i < count; ++i) {
    const float angle = start + turn * steps[i];
    const Vec2 direction{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the direction out to the square's edge: 45 degrees
    // gives (1, 1), which is also uv (1, 1).
    const Vec2 onEdge = direction / std::max(std::abs(direction.x), std::abs(direction.y));
    fan[i + 1] = {centre + onEdge * half, (onEdge + 1.0f) * 0.5f, color};
  }
  painter.fan(std::span<const UiVertex>(fan.data(), count + 1), picture);
}

}  // namespace

void paintFilled(UiPainter& painter, const Rect& p, const Color& color, const Picture* picture,
                 const ImageFill& fill) {
  const float amount = clamp01(fill.amount);
  // Comes before the method is looked at, so an amount of 0 hides a Whole picture too; an amount
  // above 0 leaves Whole uncut.
  if (amount <= 0.0f) return;
  const float w = p.width(), h = p.height();
  switch (fill.method) {
    case FillMethod::Whole:
      painter.rect(p, color, picture);
      return;
    case FillMethod::Horizontal:
      // At 0.25 from the Right, the last quarter of the width is painted with u from 0.75 to 1.
      if (fill.origin == FillOrigin::Right)
        painter.rect({{p.max.x - w * amount, p.min.y}, p.max}, color, picture,
                     {{1.0f - amount, 0.0f}, {1.0f, 1.0f}});
      else
        painter.rect({p.min, {p.min.x + w * amount, p.max.y}}, color, picture,
                     {{0.0f, 0.0f}, {amount, 1.0f}});
      return;
    case FillMethod::Vertical:
      if (fill.origin == FillOrigin::Top)
        painter.rect({{p.min.x, p.max.y - h * amount}, p.max}, color, picture,
                     {{0.0f, 1.0f - amount}, {1.0f, 1.0f}});
      else
        painter.rect({p.min, {p.max.x, p.min.y + h * amount}}, color, picture,
                     {{0.0f, 0.0f}, {1.0f, amount}});
      return;
    case FillMethod::Radial:
      paintRadial(painter, p, color, picture, fill, amount);
      return;
  }
}

void Image::describe(Schema<Image>& s) {
  s.setting("picture", &Image::picture);
  s.setting("color", &Image::color);
  s.setting("fillMethod", &Image::fillMethod);
  s.setting("fillOrigin", &Image::fillOrigin);
  s.setting("fillAmount", &Image::fillAmount);
  s.setting("clockwise", &Image::clockwise);
}

void Image::draw(UiPainter& painter) const {
  paintFilled(painter, placement().pixels, color, picture.get(),
              {fillMethod, fillOrigin, fillAmount, clockwise});
}

}  // namespace platform

#include "ui/shine_behavior.h"

#include "platform/content/field_bound.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"

namespace fizzrun {

using platform::Vec2;

namespace {
// Parked this far out, the glow is off every screen.
constexpr Vec2 kParked{9999.0f, 9999.0f};
}  // namespace

void ShineBehavior::describe(platform::Schema<ShineBehavior>& s) {
  // Each phase lasts 1 / its speed: a speed of 0 or less would never end the glow.
  s.setting("popSpeed", &ShineBehavior::popSpeed, platform::Bound::positive());
  s.setting("fadeAwaySpeed", &ShineBehavior::fadeAwaySpeed, platform::Bound::positive());
  s.setting("rotateSpeedPop", &ShineBehavior::rotateSpeedPop);
  s.setting("rotateSpeedRotating", &ShineBehavior::rotateSpeedRotating);
  s.setting("sizePop", &ShineBehavior::sizePop);
  s.setting("sizeRotating", &ShineBehavior::sizeRotating);
  s.setting("colorPop", &ShineBehavior::colorPop);
  s.setting("colorRotating", &ShineBehavior::colorRotating);
  s.setting("baseParent", &ShineBehavior::baseParent);
  s.state("targetImage", &ShineBehavior::targetImage);
  s.state("rotateSpeed", &ShineBehavior::rotateSpeed);
}

void ShineBehavior::onCreate() {
  rectTransform = object().getComponent<platform::RectNode>();
  image = object().getComponent<platform::Image>();
}

void ShineBehavior::onActivate() { Cleanup(); }

void ShineBehavior::ShineOnUnlocked(platform::RectNode& unlockedImage) {
  Cleanup();
  targetImage = &unlockedImage;
  startRoutine<&ShineBehavior::Shine>();
  startRoutine<&ShineBehavior::Rotate>();
}

void ShineBehavior::Cleanup() {
  stopRoutine<&ShineBehavior::Shine>();
  stopRoutine<&ShineBehavior::Rotate>();
  Park();
}

void ShineBehavior::Park() {
  if (baseParent) node().setParent(baseParent.get(), false);
  if (rectTransform) rectTransform->setAnchoredPosition(kParked);
}

void ShineBehavior::SetSize(Vec2 size) {
  if (rectTransform) rectTransform->setSizeDelta(size);
}

void ShineBehavior::SetColor(const platform::Color& color) {
  if (image) image->color = color;
}

namespace {
platform::RectNode* RectOf(platform::Node* node) {
  return node ? node->object().getComponent<platform::RectNode>() : nullptr;
}

// Where the target was last laid out, in canvas units. An icon just shown has not been laid out
// yet: it sits on its button, so the button's place stands in.
platform::Vec2 LaidOutCentre(const platform::RectNode& target) {
  if (target.canvasRect().width() > 0.0f) return target.canvasRect().centre();
  const platform::RectNode* holder = RectOf(target.node().parent());
  return holder ? holder->canvasRect().centre() : target.canvasRect().centre();
}

// Puts the glow under `parent`, centred on `target`.
void PlaceOver(platform::RectNode& glow, platform::RectNode& parent,
               const platform::RectNode& target, int siblingIndex) {
  glow.node().setParent(&parent.node(), false);
  if (siblingIndex >= 0) glow.node().setSiblingIndex(siblingIndex);
  glow.setAnchors(Vec2(0.0f));
  glow.setPivot(Vec2(0.5f));
  glow.setAnchoredPosition(LaidOutCentre(target) - parent.canvasRect().min);
}
}  // namespace

platform::Routine ShineBehavior::Shine() {
  platform::RectNode* target = targetImage.get();
  platform::RectNode* button = target ? RectOf(target->node().parent()) : nullptr;
  platform::RectNode* container = button ? RectOf(button->node().parent()) : nullptr;
  if (!rectTransform || !container) co_return;
  // 1. Above every button of the store, over the icon.
  PlaceOver(*rectTransform, *container, *target, container->node().childCount());
  SetSize(sizeRotating);
  SetColor(colorPop);
  rotateSpeed = rotateSpeedPop;
  // 2. The pop.
  float lerp = 0.0f;
  while (lerp <= 1.0f) {
    SetSize(sizeRotating + (sizePop - sizeRotating) * platform::smoothStep(0.0f, 1.0f, lerp));
    lerp += popSpeed * platform::time().deltaTime;
    co_await platform::nextFrame();
  }
  // 3. The settle.
  lerp = 0.0f;
  while (lerp <= 1.0f) {
    const float t = platform::smoothStep(0.0f, 1.0f, lerp);
    SetSize(sizePop + (sizeRotating - sizePop) * t);
    rotateSpeed = platform::lerp(rotateSpeedPop, rotateSpeedRotating, t);
    SetColor(platform::lerp(colorPop, colorRotating, t));
    lerp += popSpeed * platform::time().deltaTime;
    co_await platform::nextFrame();
  }
  // 4. Behind the icon, inside its button.
  if (targetImage && RectOf(targetImage->node().parent()) == button)
    PlaceOver(*rectTransform, *button, *targetImage, 0);
  lerp = 0.0f;
  const platform::Color end(colorRotating.r, colorRotating.g, colorRotating.b, 0.0f);
  // 5. The fade.
  while (lerp <= 1.0f) {
    SetColor(platform::lerp(colorRotating, end, lerp));
    lerp += fadeAwaySpeed * platform::time().deltaTime;
    co_await platform::nextFrame();
  }
  // 6. Parked again, the spin stopped.
  stopRoutine<&ShineBehavior::Rotate>();
  Park();
}

platform::Routine ShineBehavior::Rotate() {
  while (true) {
    node().setLocalEulerAngles(node().localEulerAngles() +
                               platform::Vec3(0.0f, 0.0f, rotateSpeed * platform::time().deltaTime));
    co_await platform::nextFrame();
  }
}

}  // namespace fizzrun

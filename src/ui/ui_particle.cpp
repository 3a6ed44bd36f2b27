/*
 * Carries a screen particle to its target after a wait and destroys its object on arrival.
 * ShowAround writes the target and the delay into each copy before activating it; set-up copies
 * the delay into the countdown that onStep runs down before it moves anything.
 */
#include "ui/ui_particle.h"

#include "platform/core/random.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace fizzrun {

void UIParticle::describe(platform::Schema<UIParticle>& s) {
  s.setting("targetPosition", &UIParticle::targetPosition);
  s.setting("delay", &UIParticle::delay, platform::Bound::atLeast(0));
  // A share of 0 never arrives; above 1 it is taken as 1.
  s.setting("lerpSpeed", &UIParticle::lerpSpeed, platform::Bound::positive());
  s.state("_delay", &UIParticle::_delay);
}

void UIParticle::onSetUp() { _delay = delay; }

void UIParticle::onStep() {
  // The frame that ends the countdown still returns: a delay of 0.05 at 0.02 a frame waits three
  // frames and moves on the fourth.
  if (_delay > 0.0f) {
    _delay -= platform::time().deltaTime;
    return;
  }
  // Per frame, not per second: each frame covers the same share of what is left.
  const platform::Vec3 p = node().position();
  // At a share of 0.1, 100 units become 90, then 81, and come within 1 after 44 frames. The rest
  // shrinks without reaching zero, hence the arrival distance.
  const platform::Vec3 next = p + (targetPosition - p) * platform::clamp01(lerpSpeed);
  node().setPosition(next);
  if (platform::distance(next, targetPosition) <= kArrivedWithin)
    object().scene().destroy(object());
}

void UIParticle::ShowAround(const platform::Blueprint& particlePrefab, platform::Node& parent,
                            const platform::Vec3& targetPos, std::int32_t count, float radius) {
  for (std::int32_t i = 0; i < count; ++i) {
    platform::Object& made = parent.object().scene().instantiate(particlePrefab, &parent);
    if (auto* particle = made.getComponent<UIParticle>()) {
      particle->targetPosition = targetPos;
      particle->delay = platform::effectsRng().range(0.5f, 0.8f);
    }
    // The offset is in the parent's local space and adds to the prefab's own position.
    const platform::Vec2 u = platform::effectsRng().insideUnitCircle();
    made.node().setLocalPosition(made.node().localPosition() +
                                 platform::Vec3(u.x * radius, u.y * radius, 0.0f));
    made.setActive(true);
  }
}

}  // namespace fizzrun

/*
 * Slides an element from side to side about its starting position and hides it once enough levels
 * are cleared. Set-up records that position, and each step works out both ends from it instead of
 * from where the element is now, so the slide does not drift.
 */
#include "ui/tutorial_behavior.h"

#include "platform/scene/object.h"
#include "platform/scene/time.h"
#include "platform/ui/rect_node.h"

namespace fizzrun {

void TutorialBehavior::describe(platform::Schema<TutorialBehavior>& s) {
  s.setting("range", &TutorialBehavior::range, platform::Bound::atLeast(0));
  // A half-cycle lasts 1 / moveSpeed seconds.
  s.setting("moveSpeed", &TutorialBehavior::moveSpeed, platform::Bound::positive());
  s.setting("shownUpToLevel", &TutorialBehavior::shownUpToLevel, platform::Bound::atLeast(0));
  s.state("origPosition", &TutorialBehavior::origPosition);
  s.state("lerp", &TutorialBehavior::lerp);
  s.state("isGoingRight", &TutorialBehavior::isGoingRight);
}

void TutorialBehavior::onActivate() { HideOnceLearnt(); }

void TutorialBehavior::HideOnceLearnt() {
  // A player who has cleared a level has learnt to steer.
  if (shownUpToLevel > 0 && data.LevelData().continousLevel >= shownUpToLevel)
    object().setActive(false);
}

void TutorialBehavior::onSetUp() {
  HideOnceLearnt();
  platform::RectNode* rect = object().getComponent<platform::RectNode>();
  if (!rect) return;
  // Read before the move below, which would otherwise shift the centre left by range.
  origPosition = rect->anchoredPosition();
  isGoingRight = true;
  lerp = 0.0f;
  rect->setAnchoredPosition(origPosition + platform::Vec2(-range, 0.0f));
}

void TutorialBehavior::onStep() {
  platform::RectNode* rect = object().getComponent<platform::RectNode>();
  if (!rect) return;
  const platform::Vec2 left = origPosition + platform::Vec2(-range, 0.0f);
  const platform::Vec2 right = origPosition + platform::Vec2(range, 0.0f);
  const float t = platform::clamp01(lerp);
  // With a centre of 0 and a range of 200, t = 0.25 going right gives -100.
  rect->setAnchoredPosition(isGoingRight ? left + (right - left) * t : right + (left - right) * t);
  lerp += platform::time().deltaTime * moveSpeed;
  // The overshoot is dropped: 1.03 becomes 0, and the way back starts at the end just reached.
  if (lerp > 1.0f) {
    isGoingRight = !isGoingRight;
    lerp = 0.0f;
  }
}

}  // namespace fizzrun

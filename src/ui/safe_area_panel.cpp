#include "ui/safe_area_panel.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/install_mode.h"

namespace fizzrun {

namespace {
// Inside the authoring tool the editor's game view settles its size first.
constexpr float kEditorFitDelay = 0.1f;
}  // namespace

SafeAreaFit fitSafeArea(const platform::ScreenRect& safe, platform::Vec2 screen,
                        platform::Vec2 own) {
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return {{0.0f, 0.0f}, own};
  // A safe area reaching off the screen (or none at all) is held to it.
  const platform::Vec2 low =
      glm::clamp(platform::Vec2(safe.x, safe.y), platform::Vec2(0.0f), screen);
  const platform::Vec2 high = glm::clamp(
      low + glm::max(platform::Vec2(safe.width, safe.height), platform::Vec2(0.0f)), low, screen);
  return {low / screen * own, (high - low) / screen * own};
}

void SafeAreaPanel::describe(platform::Schema<SafeAreaPanel>& s) {
  s.setting("safeAreaPanel", &SafeAreaPanel::safeAreaPanel);
  s.state("rectInitUnlocked", &SafeAreaPanel::rectInitUnlocked);
}

void SafeAreaPanel::onSetUp() {
  if (platform::runsInAuthoringTool()) {
    scheduleCall<&SafeAreaPanel::InitUnlock>(kEditorFitDelay);
    return;
  }
  ApplySafeArea();
  rectInitUnlocked = true;
}

void SafeAreaPanel::InitUnlock() {
  ApplySafeArea();
  rectInitUnlocked = true;
}

void SafeAreaPanel::onRectSizeChanged() {
  if (rectInitUnlocked) ApplySafeArea();
}

void SafeAreaPanel::ApplySafeArea() {
  platform::RectNode* panel = safeAreaPanel.get();
  const platform::RectNode* own = object().getComponent<platform::RectNode>();
  // Fitting its own rect would shrink it at every fit, each one a size change that fits again.
  const char* fault = !own           ? " has no RectNode to fit the panel in"
                      : !panel       ? " has no panel to fit"
                      : panel == own ? " cannot fit its own RectNode; give it a child to fit"
                                     : nullptr;
  if (fault) {
    if (!warnedUnfit_)
      platform::log::error("SafeAreaPanel on " + object().scene().pathOf(object()) + fault);
    warnedUnfit_ = true;
    return;
  }
  const glm::ivec2 screen = platform::screenSize();
  const SafeAreaFit fit =
      fitSafeArea(platform::safeArea(), platform::Vec2(screen), own->rect().size());
  panel->setAnchoredPosition(fit.anchoredPosition);
  panel->setSizeDelta(fit.sizeDelta);
}

}  // namespace fizzrun

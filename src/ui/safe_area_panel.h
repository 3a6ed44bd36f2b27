#pragma once
// Fits a panel into the part of the screen that notches and rounded corners leave free, so what
// the panel holds stays clear of them. The panel (`safeAreaPanel`, lower-left anchors and pivot)
// takes the safe area's share of this component's own rect; it fits again whenever that rect
// changes size (the screen turned or resized).
#include "platform/content/schema.h"
#include "platform/display/display.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/rect_node.h"

namespace fizzrun {

// The fit: the safe area `safe` of a screen of `screen` pixels, as an anchored position and a size
// delta inside a rect of `own` units. The part of the safe area off the screen is left out.
struct SafeAreaFit {
  platform::Vec2 anchoredPosition{0.0f};
  platform::Vec2 sizeDelta{0.0f};
};
SafeAreaFit fitSafeArea(const platform::ScreenRect& safe, platform::Vec2 screen,
                        platform::Vec2 own);

class SafeAreaPanel : public platform::Component {
 public:
  platform::Ref<platform::RectNode> safeAreaPanel;
  bool rectInitUnlocked = false;

  static void describe(platform::Schema<SafeAreaPanel>& s);
  void onSetUp() override;
  void onRectSizeChanged() override;
  void InitUnlock();

 private:
  void ApplySafeArea();
  bool warnedUnfit_ = false;
};

}  // namespace fizzrun

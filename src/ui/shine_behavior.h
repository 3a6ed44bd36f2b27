#pragma once
// The store's glow: a spinning light that pops up over a skin's icon, settles, slips behind the
// icon and fades, then parks out of sight under its base parent. A new shine during a play starts
// over on the new icon.
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"

namespace fizzrun {

class ShineBehavior : public platform::Component {
 public:
  // Settings.
  float popSpeed = 1.0f;
  float fadeAwaySpeed = 1.0f;
  float rotateSpeedPop = 0.0f;
  float rotateSpeedRotating = 0.0f;
  platform::Vec2 sizePop{0.0f};
  platform::Vec2 sizeRotating{0.0f};
  platform::Color colorPop{1.0f};
  platform::Color colorRotating{1.0f};
  platform::NodeRef baseParent;

  // State.
  platform::Ref<platform::RectNode> targetImage;
  platform::Ref<platform::RectNode> rectTransform;
  platform::Ref<platform::Image> image;
  float rotateSpeed = 0.0f;

  static void describe(platform::Schema<ShineBehavior>& s);
  void onCreate() override;
  void onActivate() override;

  void ShineOnUnlocked(platform::RectNode& unlockedImage);
  void Cleanup();

 private:
  platform::Routine Shine();
  platform::Routine Rotate();
  void Park();
  void SetSize(platform::Vec2 size);
  void SetColor(const platform::Color& color);
};

}  // namespace fizzrun

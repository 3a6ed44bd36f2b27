#pragma once
// The skin-progress panel measured against the diamond balance: a meter of the balance over the
// skin price, and a buy button that hands out the next candy skin for diamonds, as the store's
// unlock does. The scene's panel carries SkinProgressV2Handler; this one is the simpler kind.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fizzrun {

class SkinProgressHandler : public platform::Component {
 public:
  // How long after the panel opens the mystery backdrop comes.
  static constexpr float kMysteryDelay = 1.0f;

  // Settings.
  platform::ObjectRef BtnBuy;
  platform::ObjectRef BtnNext;
  platform::Ref<platform::Text> ProgressPrice;
  platform::Ref<platform::Image> Fill;
  platform::Ref<platform::Image> Skin;
  platform::ObjectRef MysteryBG;

  // State: the meter value last drawn.
  float fillamount = 0.0f;

  static void describe(platform::Schema<SkinProgressHandler>& s);
  void onActivate() override;

  void BuySkin();
  void ResetButtons();

  platform::Routine ShowMystery();
  platform::Routine next();

 private:
  void Redraw();

  Data data;
};

}  // namespace fizzrun

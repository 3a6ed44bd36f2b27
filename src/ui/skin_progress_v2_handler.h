#pragma once
// The skin-progress panel the scene carries: a meter of the progress balance (which every level
// clear fills) over the skin price, alternating between the candy and the bottle skins, candy
// first. The meter animates from where the last opening left it, with its percentage, the panel
// is tinted per skin, and a full meter hands the skin out.
#include <cstdint>
#include <string>
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fizzrun {

class SkinProgressV2Handler : public platform::Component {
 public:
  // Settings.
  platform::ObjectRef Mint;  // the candy group
  platform::ObjectRef Cola;  // the bottle group
  platform::Ref<platform::Image> MintBG;
  platform::Ref<platform::Image> MintFill;
  platform::Ref<platform::Text> PrecentageMint;
  platform::Ref<platform::Image> ColaBG;
  platform::Ref<platform::Image> ColaFill;
  platform::Ref<platform::Text> PrecentageCola;
  platform::ObjectRef MintBuyBtn;
  platform::ObjectRef ColaBuyBtn;
  platform::ObjectRef NextBtn;
  platform::ObjectRef AllMintUnlock;
  platform::Ref<platform::Image> Background;
  float TextlerpDuration = 1.0f;       // seconds
  std::vector<std::string> MintColor;  // hex, entry i for variant i + 1
  std::vector<std::string> ColaColor;

  // State.
  float fillAmount_Progress = 0.0f;
  float fillAmount_Diamond = 0.0f;
  float timeElapsed = 0.0f;
  std::int32_t totalSkinIndex = 0;
  bool colaShown = false;  // the group the meter animates: bottle, or candy

  static void describe(platform::Schema<SkinProgressV2Handler>& s);
  void onActivate() override;
  void onStep() override;

  void BuyMintSkin();
  void BuyColaSkin();
  void ResetButtons();

  platform::Routine next();

 private:
  // The buy's own work: `unlock` hands out the skin when the balance covers it.
  void Buy(void (*unlock)(float));
  void ShowGroup(bool cola);
  void DrawMeter(float fill, const std::string& label);
  bool BothSetsComplete() const;

  bool fullSaved = false;  // the full meter's reset is saved once per opening
  Data data;
};

}  // namespace fizzrun

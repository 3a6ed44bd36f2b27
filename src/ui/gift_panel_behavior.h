#pragma once
// The gifts panel after every fifth clear: a row of chests, each hiding a random diamond amount,
// of which the player opens `maxTries`. An opened chest pays its whole amount at once, saved, and
// its diamonds then fly to the panel's counter, one every tenth of a second, as a show: Next, or
// a reload, while they fly loses none of them.
#include <cstdint>
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "ui/counter_flight.h"

namespace fizzrun {

class GiftPanelBehavior : public platform::Component {
 public:
  // One flying diamond every this many seconds.
  static constexpr float kShootEvery = 0.1f;

  // Settings.
  std::int32_t maxTries = 1;
  std::vector<std::int32_t> possibleGiftAmounts{10};
  std::int32_t diamondsAddedPerDiamond = 1;
  platform::Ref<platform::RectNode> diamondAmount;  // the counter's icon, where diamonds land
  platform::Ref<platform::RectNode> diamondIcon;    // the picture that flies
  platform::Ref<platform::Text> diamondText;        // the counter's number
  std::vector<platform::Ref<platform::Text>> rewardLabels;  // shown as each chest opens
  std::vector<platform::Ref<platform::Button>> rewardButtons;
  platform::ObjectRef nextButton;

  // State.
  std::int32_t tries = 0;
  std::vector<std::int32_t> amounts;  // each chest's, drawn before the first frame

  static void describe(platform::Schema<GiftPanelBehavior>& s);
  void onSetUp() override;
  void onStep() override;

  // Opens chest `giftSelected` (0-based); an opened chest, or one past the row, does nothing.
  void SelectGift(std::int32_t giftSelected);

 private:
  platform::Routine ShootDiamonds(platform::Vec3 fromPixels, std::int32_t value);
  // The balance less what is still to land.
  void DrawCounter();

  std::int32_t unlaunched_ = 0;  // credited diamonds not yet flying
  std::vector<platform::Ref<CounterFlight>> flights_;
  float shown_ = -1.0f;
  Data data;
};

}  // namespace fizzrun

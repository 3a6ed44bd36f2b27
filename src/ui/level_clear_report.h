#pragma once
// Says how the run went on the level-clear panel, each time it opens: the level just cleared,
// the balls kept to the bottle and the multiplier the fizz reached. The screen flow opens the
// panel once the level counters have advanced and the fizz has stopped rising.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace fizzrun {

class LevelClearReport : public platform::Component {
 public:
  platform::Ref<platform::Text> levelLabel;
  platform::Ref<platform::Text> ballsLabel;
  platform::Ref<platform::Text> multiplierLabel;

  static void describe(platform::Schema<LevelClearReport>& s);
  void onActivate() override;

 private:
  Data data;
};

}  // namespace fizzrun

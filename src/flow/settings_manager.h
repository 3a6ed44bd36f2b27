#pragma once
// The frame-rate policy: as fast as frames go (up to 300 a second, no vertical sync) while the
// loading cover shows, then at the display's refresh rate. Applied again at every scene load.
#include <vector>

#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

namespace fizzrun {

class SettingsManager : public platform::Component {
 public:
  // The cap while the cover shows: far above any display, so the cuts behind it finish sooner.
  static constexpr int kUncappedFrameRate = 300;

  // State: the objects tagged "HARD LOAD", found before the first frame; the first is the cover.
  std::vector<platform::ObjectRef> hardload;

  static void describe(platform::Schema<SettingsManager>& s);
  void onCreate() override;
  void onSetUp() override;

  platform::Routine ReenableCap();

 private:
  bool CoverShows() const;
};

}  // namespace fizzrun

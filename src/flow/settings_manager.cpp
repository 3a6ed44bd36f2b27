#include "flow/settings_manager.h"

#include <cmath>

#include "data/tags.h"
#include "platform/display/display.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace fizzrun {

namespace {
// Vertical sync off: a vertical sync count wins over the target rate, so both are set.
void Uncap() {
  platform::time().targetFrameRate = SettingsManager::kUncappedFrameRate;
  platform::time().vSyncCount = 0;
}
}  // namespace

void SettingsManager::describe(platform::Schema<SettingsManager>& s) {
  s.state("hardload", &SettingsManager::hardload);
}

void SettingsManager::onCreate() { Uncap(); }

void SettingsManager::onSetUp() {
  hardload.clear();
  for (platform::Object* cover : object().scene().findAllWithTag(tags::HardLoad))
    hardload.emplace_back(cover);
  Uncap();
  startRoutine<&SettingsManager::ReenableCap>();
}

bool SettingsManager::CoverShows() const {
  // A destroyed cover's handle reads as none: the cover is gone.
  const platform::Object* cover = hardload.front().get();
  return cover && cover->activeInHierarchy();
}

platform::Routine SettingsManager::ReenableCap() {
  // A scene without a cover keeps the uncapped rate.
  if (hardload.empty()) co_return;
  while (CoverShows()) co_await platform::nextFrame();
  platform::time().targetFrameRate = static_cast<int>(std::lround(platform::refreshRate()));
}

}  // namespace fizzrun

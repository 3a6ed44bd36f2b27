#include "platform/services/haptics.h"

#include "platform/scene/frame_loop.h"

namespace platform {

Rumble rumbleOf(HapticImpact impact) {
  // Short enough to read as a tap, not a buzz; the heavier presets bring in the heavy motor.
  switch (impact) {
    case HapticImpact::Light:
      return {0.0f, 0.45f, 25};
    case HapticImpact::Medium:
      return {0.35f, 0.7f, 45};
    case HapticImpact::Heavy:
      return {0.9f, 1.0f, 90};
  }
  return {};
}

void Haptics::impact(HapticImpact impact) {
  const bool felt = backend_ && backend_->rumble(rumbleOf(impact));
  // A run nobody reads keeps only the latest requests, in room made once.
  constexpr std::size_t kRecentLimit = 1000;
  if (recent_.capacity() < kRecentLimit) recent_.reserve(kRecentLimit);
  if (recent_.size() >= kRecentLimit) recent_.erase(recent_.begin());
  recent_.push_back(
      {FrameLoop::exists() ? FrameLoop::current().time().frameCount : 0, impact, felt});
}

std::vector<HapticRequest> Haptics::takeRecent() {
  std::vector<HapticRequest> out(recent_.begin(), recent_.end());
  recent_.clear();  // keeping its room
  return out;
}

Haptics& haptics() {
  static Haptics instance;
  return instance;
}

}  // namespace platform

#include "platform/audio/sound_log.h"

namespace platform {
namespace {
std::vector<SoundRequest>& recent() {
  static std::vector<SoundRequest> requests;
  return requests;
}
}  // namespace

void recordSoundRequest(SoundRequest request) {
  // A run nobody reads keeps only the latest requests.
  constexpr std::size_t kRecentLimit = 1000;
  auto& requests = recent();
  if (requests.size() >= kRecentLimit) requests.erase(requests.begin());
  requests.push_back(std::move(request));
}

std::vector<SoundRequest> takeRecentSoundRequests() {
  std::vector<SoundRequest> out;
  out.swap(recent());
  return out;
}

}  // namespace platform

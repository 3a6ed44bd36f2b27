#pragma once
// Every request to play a clip, kept for the headless driver's dump whether or not a device
// sounds it: which clip, from which object, in which frame.
#include <string>
#include <vector>

namespace platform {

struct SoundRequest {
  int frame = 0;
  std::string source;  // the playing object's path
  std::string clip;
  bool once = false;  // play once over the source's other sounds, or the source's own play
  bool muted = false;
};

void recordSoundRequest(SoundRequest request);
// Requests made since the last call, oldest first.
std::vector<SoundRequest> takeRecentSoundRequests();

}  // namespace platform

#pragma once
// The audio service's part of the platform's start: the AudioSource component and the clip loader.

namespace platform {

// Called by registerPlatformComponents; a second call changes nothing.
void registerAudioComponents();

}  // namespace platform

/*
 * Hooks sound into the content system; the registry lookup is the guard that keeps loadClips from
 * being added twice.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_files.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"

namespace platform {

void registerAudioComponents() {
  if (componentRegistry().find("AudioSource")) return;
  componentRegistry().add<AudioSource>("AudioSource");
  addAssetLoader(loadClips);
}

}  // namespace platform

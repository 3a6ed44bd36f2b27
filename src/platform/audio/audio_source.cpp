/*
 * Lets a scene object ask for clips, and records each request before the output is asked, so the
 * log does not depend on a device. play keeps its one voice in voice_, playOnce gathers handles in
 * onceVoices_, and setMute and setVolume reach both through applyGain. A looping play asked for
 * while the output is silent puts its source in a shared waiting list, which
 * startLoopsWaitingForSound empties once sound is open.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/audio/sound_log.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {

// The sources whose own looping play waits for sound to open, in the order they asked.
std::vector<AudioSource*>& waitingLoops() {
  static std::vector<AudioSource*> sources;
  return sources;
}

}  // namespace

// The waiting list holds raw pointers, so a source must leave it before it dies.
AudioSource::~AudioSource() { stopWaiting(); }

void AudioSource::stopWaiting() { std::erase(waitingLoops(), this); }

void AudioSource::startLoopsWaitingForSound() {
  if (!audioOutput().isAudible()) return;
  // The list is emptied as it is taken, so each source gets one start. The gain is read now, so a
  // mute or volume set while waiting counts.
  for (AudioSource* source : std::exchange(waitingLoops(), {}))
    source->voice_ = audioOutput().play(*source->clip, source->gain(), true);
}

void AudioSource::describe(Schema<AudioSource>& s) {
  s.setting("clip", &AudioSource::clip);
  s.setting("loop", &AudioSource::loop);
  s.setting("mute", &AudioSource::mute);
  s.setting("volume", &AudioSource::volume);
  s.setting("playOnSetUp", &AudioSource::playOnSetUp);
  s.operation("Play", &AudioSource::play);
  s.operation("PlayOneShot", static_cast<void (AudioSource::*)()>(&AudioSource::playOnce));
  s.operation("Stop", &AudioSource::stop);
  s.operation("SetMute", &AudioSource::setMute);
}

void AudioSource::onSetUp() {
  if (playOnSetUp) play();
}

void AudioSource::onDeactivate() {
  // Without this, the loop of a deactivated object would begin when sound opens.
  stopWaiting();
  audioOutput().stop(voice_);
}

void AudioSource::onPause(bool paused) {
  audioOutput().setPaused(voice_, paused);
  for (VoiceId v : onceVoices_) audioOutput().setPaused(v, paused);
}

void AudioSource::record(const AudioClip& what, bool once) const {
  Scene& scene = object().scene();
  const std::string* name = assets().nameOf(&what);
  recordSoundRequest({scene.loop().time().frameCount, scene.pathOf(object()),
                      name ? *name : std::string("(unnamed)"), once, mute});
}

bool AudioSource::hasClip() const {
  if (!clip) log::error("AudioSource " + object().scene().pathOf(object()) + ": no clip to play");
  return static_cast<bool>(clip);
}

// Clamped at use, so volume keeps the number it was given: 1.5 plays at 1.0.
float AudioSource::gain() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::applyGain() {
  std::erase_if(onceVoices_, [](VoiceId v) { return !audioOutput().isPlaying(v); });
  audioOutput().setGain(voice_, gain());
  for (VoiceId v : onceVoices_) audioOutput().setGain(v, gain());
}

void AudioSource::play() {
  if (!hasClip()) return;
  record(*clip, false);
  // Leaving the list first keeps a source in it at most once, however often play is called while
  // silent.
  stopWaiting();
  audioOutput().stop(voice_);
  voice_ = audioOutput().play(*clip, gain(), loop);
  if (loop && !audioOutput().isAudible()) waitingLoops().push_back(this);
}

void AudioSource::playOnce() {
  if (hasClip()) playOnce(*clip);
}

void AudioSource::playOnce(const AudioClip& other) {
  record(other, true);
  // Finished plays do not remove themselves; without this the list would grow with every play.
  std::erase_if(onceVoices_, [](VoiceId v) { return !audioOutput().isPlaying(v); });
  if (const VoiceId v = audioOutput().play(other, gain(), false)) onceVoices_.push_back(v);
}

void AudioSource::stop() {
  stopWaiting();
  audioOutput().stop(voice_);
  for (VoiceId v : onceVoices_) audioOutput().stop(v);
  onceVoices_.clear();
}

void AudioSource::setMute(bool muted) {
  mute = muted;
  applyGain();
}

void AudioSource::setVolume(float value) {
  volume = value;
  applyGain();
}

bool AudioSource::isPlaying() const { return audioOutput().isPlaying(voice_); }

}  // namespace platform

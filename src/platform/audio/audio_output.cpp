/*
 * Plays clips through OpenAL on a pool of sources, and does nothing when there is no device. open
 * builds a whole Device and hands it to device_ only on success, so a null device_ is the single
 * test for silence. play picks a voice, attaches the clip's cached buffer and returns the slot
 * with its generation. The calls that take a handle pass it through voiceOf, which ignores one
 * whose voice has been given to another play.
 */
#include "platform/audio/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace platform {

struct AudioOutput::Device {
  struct Voice {
    ALuint source = 0;
    // Raised by each play on this voice, so its first handle carries 1 and handles from earlier
    // plays stop matching.
    std::uint32_t generation = 0;
    std::uint64_t startedAt = 0;  // play order, to find the oldest
    bool loops = false;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Voice> voices;
  // Clip serials to the buffers made from them. Content is loaded once per run, so buffers of
  // clips freed by a reload of content simply wait for the device to close.
  std::map<std::uint64_t, ALuint> buffers;
  // Counts plays over all voices; startedAt copies it, so a smaller value means an older play.
  std::uint64_t plays = 0;

  // OpenAL will not delete a buffer still attached to a source, so sources go before buffers, and
  // the context stops being current before it is destroyed. The null checks cover a Device
  // abandoned halfway through open.
  ~Device() {
    for (Voice& v : voices) alSourceStop(v.source);
    for (Voice& v : voices) alDeleteSources(1, &v.source);
    for (auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // Null for the default handle (slot -1), for a slot beyond the pool and for a voice played again
  // since.
  Voice* voiceOf(VoiceId id) {
    if (id.slot < 0 || id.slot >= static_cast<int>(voices.size())) return nullptr;
    Voice& v = voices[static_cast<std::size_t>(id.slot)];
    return v.generation == id.generation ? &v : nullptr;
  }
  static ALint state(const Voice& v) {
    ALint s = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &s);
    return s;
  }
  static bool busy(const Voice& v) {
    const ALint s = state(v);
    return s == AL_PLAYING || s == AL_PAUSED;
  }

  ALuint bufferOf(const AudioClip& clip) {
    if (const auto it = buffers.find(clip.serial()); it != buffers.end()) return it->second;
    // Clears any older error, so the check below judges this clip's calls alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip.samples().data(), static_cast<ALsizei>(clip.samples().size() * 2),
                 clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      log::error("audio: the device refused a clip of " + std::to_string(clip.sampleRate()) +
                 " Hz");
      // Zero is no playable buffer, so play reads it as failure. Nothing was cached, and the next
      // play of this clip tries again.
      return 0;
    }
    buffers[clip.serial()] = buffer;
    return buffer;
  }
};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() = default;

void AudioOutput::open(AudioMode mode) {
  device_.reset();
  if (mode == AudioMode::Silent) {
    log::debug("audio: no device in headless runs; the game runs silently");
    return;
  }
  // Each early return below destroys this unfinished Device and leaves device_ null.
  auto d = std::make_unique<Device>();
  d->device = alcOpenDevice(nullptr);
  if (!d->device) {
    log::warning("audio: no audio device; the game runs silently");
    return;
  }
  d->context = alcCreateContext(d->device, nullptr);
  if (!d->context || !alcMakeContextCurrent(d->context)) {
    log::warning("audio: the audio device gave no context; the game runs silently");
    return;
  }
  alGetError();
  for (int i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // A device may offer fewer sources than kVoices; the ones gained so far are kept.
    if (alGetError() != AL_NO_ERROR) break;
    // Game sounds are not placed in the world: every voice plays at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    d->voices.push_back({source, 0, 0, false});
  }
  if (d->voices.empty()) {
    log::warning("audio: the audio device gave no voices; the game runs silently");
    return;
  }
  log::debug("audio: playing through the default sound device with " +
             std::to_string(d->voices.size()) + " voices");
  device_ = std::move(d);
}

void AudioOutput::close() { device_.reset(); }

VoiceId AudioOutput::play(const AudioClip& clip, float gain, bool loop) {
  if (!device_) return {};
  Device& d = *device_;
  Device::Voice* chosen = nullptr;
  for (Device::Voice& v : d.voices)
    if (!Device::busy(v)) {
      chosen = &v;
      break;
    }
  // The smallest startedAt among voices that do not loop is cut: with a loop started at 3 and
  // plain plays at 7 and 5, the 5 goes.
  if (!chosen)
    for (Device::Voice& v : d.voices)
      if (!v.loops && (!chosen || v.startedAt < chosen->startedAt)) chosen = &v;
  if (!chosen) return {};
  // Fetched before the chosen voice is touched, so a refused clip does not cut the sound playing
  // there.
  const ALuint buffer = d.bufferOf(clip);
  if (!buffer) return {};
  // OpenAL rejects a new buffer on a source that is playing or paused.
  alSourceStop(chosen->source);
  alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(chosen->source, AL_GAIN, std::max(gain, 0.0f));
  alSourcei(chosen->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(chosen->source);
  chosen->generation++;
  chosen->startedAt = ++d.plays;
  chosen->loops = loop;
  return {static_cast<int>(chosen - d.voices.data()), chosen->generation};
}

void AudioOutput::stop(VoiceId voice) {
  if (!device_) return;
  if (Device::Voice* v = device_->voiceOf(voice)) alSourceStop(v->source);
}

void AudioOutput::setGain(VoiceId voice, float gain) {
  if (!device_) return;
  if (Device::Voice* v = device_->voiceOf(voice))
    alSourcef(v->source, AL_GAIN, std::max(gain, 0.0f));
}

void AudioOutput::setPaused(VoiceId voice, bool paused) {
  if (!device_) return;
  Device::Voice* v = device_->voiceOf(voice);
  if (!v) return;
  // Acts on the real state, because alSourcePlay on a finished source would start it over; only a
  // paused one may be resumed.
  const ALint s = Device::state(*v);
  if (paused && s == AL_PLAYING) alSourcePause(v->source);
  if (!paused && s == AL_PAUSED) alSourcePlay(v->source);
}

bool AudioOutput::isPlaying(VoiceId voice) const {
  if (!device_) return false;
  const Device::Voice* v = device_->voiceOf(voice);
  return v && Device::busy(*v);
}

int AudioOutput::playingVoices() const {
  if (!device_) return 0;
  return static_cast<int>(
      std::count_if(device_->voices.begin(), device_->voices.end(), Device::busy));
}

AudioOutput& audioOutput() {
  static AudioOutput output;
  return output;
}

}  // namespace platform

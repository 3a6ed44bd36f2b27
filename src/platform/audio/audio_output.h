#pragma once
// The one audio output of a run: the default OpenAL device and a small pool of voices that clips
// play on, so plays overlap instead of cutting each other. Without a device (headless runs, a
// machine with no sound) it stays silent and every call is harmless; what was asked to play is
// recorded all the same (sound_log.h).
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioClip;

// One voice taken for one play; it goes stale once that voice is given to another play.
struct VoiceId {
  int slot = -1;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot >= 0; }
};

enum class AudioMode { Device, Silent };

class AudioOutput {
 public:
  static constexpr int kVoices = 16;

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device (Device) or none (Silent), closing the one open before. Logs one line
  // saying which: that sound plays, or that the game runs silently and why.
  void open(AudioMode mode);
  // Stops every voice and lets the device go; a file-writing device finishes its file here.
  void close();
  bool isAudible() const { return device_ != nullptr; }

  // Starts `clip` on a free voice. When every voice is busy the oldest play that does not loop is
  // cut; when all of them loop, nothing starts. Silent outputs return a null voice.
  VoiceId play(const AudioClip& clip, float gain, bool loop);
  void stop(VoiceId voice);
  void setGain(VoiceId voice, float gain);
  void setPaused(VoiceId voice, bool paused);
  bool isPlaying(VoiceId voice) const;  // started and not finished; paused counts
  int playingVoices() const;

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

// The output of this run.
AudioOutput& audioOutput();

}  // namespace platform

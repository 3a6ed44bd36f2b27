#pragma once
// A sound as content holds it: 16-bit PCM samples, mono or stereo, at the file's own rate. Loaded
// from content/clips/NAME.wav or NAME.ogg and named NAME; settings refer to it as
// AssetRef<AudioClip>.
#include <cstdint>
#include <vector>

namespace platform {

class AudioClip {
 public:
  static constexpr const char* kAssetKind = "clip";

  // `samples` interleaved, channel by channel; its size a multiple of `channels`.
  AudioClip(int sampleRate, int channels, std::vector<std::int16_t> samples);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  float seconds() const {
    return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_);
  }

  // Unique for the life of the process, so the output can cache what it made from this clip
  // without holding on to the clip.
  std::uint64_t serial() const { return serial_; }

 private:
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
  std::uint64_t serial_;
};

}  // namespace platform

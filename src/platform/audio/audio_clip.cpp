/*
 * Keeps interleaved samples with their rate and channel count, numbers each constructed clip from
 * a process-wide counter, and refuses shapes without whole frames.
 */
#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace platform {
namespace {
std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}
}  // namespace

AudioClip::AudioClip(int sampleRate, int channels, std::vector<std::int16_t> samples)
    : sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      serial_(nextSerial()) {
  // The channel test comes before the remainder, which therefore never divides by zero.
  if (sampleRate_ <= 0 || (channels_ != 1 && channels_ != 2) ||
      samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("an audio clip is mono or stereo, with whole frames");
}

}  // namespace platform

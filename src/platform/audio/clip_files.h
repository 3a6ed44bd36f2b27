#pragma once
// Clip files: WAV (PCM, 8 or 16 bits, mono or stereo) and Ogg Vorbis in, WAV out. A file that
// cannot be read is one ContentError line naming it as `shownName`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class Assets;

AudioClip decodeWav(std::span<const std::uint8_t> bytes, const std::string& shownName);
AudioClip decodeOgg(std::span<const std::uint8_t> bytes, const std::string& shownName);
// By the file's extension: .wav or .ogg.
AudioClip readClipFile(const std::string& path, const std::string& shownName);

// A canonical 16-bit PCM WAV file: RIFF header, fmt chunk, data chunk.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

// The content loader of clips: every clips/NAME.wav and clips/NAME.ogg, as the clip NAME.
void loadClips(const std::string& contentDirectory, Assets& into);

}  // namespace platform

#pragma once
// The game's sound effects and its music loop, made from oscillators, noise and envelopes so the
// repository ships only what it can rebuild. Mono, 22050 Hz, 16-bit; the same clips every run.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fizzrun {

struct SynthesisedClip {
  std::string name;  // the file is content/clips/NAME.wav
  platform::AudioClip clip;
};

inline constexpr int kClipSampleRate = 22050;

// pop, click, diamond, whoosh, explosion, fanfare, count_up, count_down, soda_spray,
// multiplier, upgrade, skin_unlock and the music loop (music_loop).
std::vector<SynthesisedClip> synthesiseGameClips();

}  // namespace fizzrun

#include "clip_synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace fizzrun {
namespace {

constexpr double kRate = kClipSampleRate;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<double>;

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// Deterministic white noise in -1..1 (xorshift32), so every run writes the same files.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A note's loudness over time: a smooth rise, then an exponential fall.
double strike(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) {
    const double u = t / attack;
    return u * u * (3.0 - 2.0 * u);
  }
  return std::exp(-(t - attack) / decay);
}

// Rises to full, settles to `level`, and from `hold` on dies away.
double swell(double t, double attack, double hold, double release, double level) {
  if (t < 0.0) return 0.0;
  double a = t < attack ? std::sin(0.5 * kPi * t / attack)
                        : level + (1.0 - level) * std::exp(-(t - attack) / 0.08);
  if (t > hold) a *= std::exp(-(t - hold) / release);
  return a;
}

// Raised-cosine fades at both ends, so a clip starts and stops at rest.
void fadeEnds(Buffer& b, double fadeIn, double fadeOut) {
  const std::size_t in = std::min(samplesFor(fadeIn), b.size());
  const std::size_t out = std::min(samplesFor(fadeOut), b.size());
  for (std::size_t i = 0; i < in; ++i)
    b[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
  for (std::size_t i = 0; i < out; ++i)
    b[b.size() - 1 - i] *=
        0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
}

// Adds voice(t) to the buffer from `start` seconds to its end, t counted from `start`.
void addFrom(Buffer& b, double start, const std::function<double(double)>& voice) {
  for (std::size_t i = samplesFor(start); i < b.size(); ++i)
    b[i] += voice(static_cast<double>(i) / kRate - start);
}

platform::AudioClip toClip(const Buffer& b, double peak) {
  double loudest = 1e-9;
  for (double s : b) loudest = std::max(loudest, std::abs(s));
  std::vector<std::int16_t> samples(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(b[i] / loudest * peak * 32767.0));
  return platform::AudioClip(kClipSampleRate, 1, std::move(samples));
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A two-pole state-variable filter; band-pass and low-pass outputs of one step.
struct Svf {
  double low = 0.0, band = 0.0;
  void step(double in, double cutoffHz, double damping) {
    const double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate / 6.0) / kRate);
    low += f * band;
    const double high = in - low - damping * band;
    band += f * high;
  }
};

// ---- effects --------------------------------------------------------------------------------

// A candy ball bursting: a bubble-like blip whose pitch jumps up as it fades.
Buffer pop() {
  Buffer b(samplesFor(0.16));
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 420.0 + 900.0 * (1.0 - std::exp(-t / 0.025));
    phase += kTwoPi * hz / kRate;
    b[i] = strike(t, 0.003, 0.032) * (std::sin(phase) + 0.18 * std::sin(2.0 * phase));
  }
  fadeEnds(b, 0.001, 0.02);
  return b;
}

// A button press: a short wooden tick with a little air.
Buffer click() {
  Buffer b(samplesFor(0.05));
  Noise noise(7);
  Svf air;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    air.step(noise.next(), 4500.0, 0.6);
    b[i] = strike(t, 0.0008, 0.007) *
               (std::sin(kTwoPi * 1700.0 * t) + 0.35 * std::sin(kTwoPi * 3400.0 * t)) +
           0.25 * strike(t, 0.0004, 0.003) * air.band;
  }
  fadeEnds(b, 0.0005, 0.01);
  return b;
}

// A diamond picked up: three bell notes climbing an E major arpeggio.
Buffer diamond() {
  Buffer b(samplesFor(0.75));
  const int notes[] = {88, 95, 100};  // E6, B6, E7
  for (int n = 0; n < 3; ++n) {
    const double hz = noteHz(notes[n]), level = 1.0 - 0.15 * n;
    addFrom(b, 0.065 * n, [hz, level](double t) {
      // Bell partials: the fundamental rings longest, the inharmonic ones shimmer briefly.
      return level * (strike(t, 0.002, 0.2) * std::sin(kTwoPi * hz * t) +
                      0.3 * strike(t, 0.001, 0.06) * std::sin(kTwoPi * hz * 2.76 * t) +
                      0.12 * strike(t, 0.001, 0.03) * std::sin(kTwoPi * hz * 5.4 * t));
    });
  }
  fadeEnds(b, 0.001, 0.08);
  return b;
}

// Air rushing past: noise through a band-pass that sweeps up and back down.
Buffer whoosh() {
  const double length = 0.5;
  Buffer b(samplesFor(length));
  Noise noise(11);
  Svf first, second;  // two stages: a softer, less hissy band
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(b.size());
    const double centre = 350.0 + 2000.0 * std::pow(std::sin(kPi * std::pow(u, 0.8)), 2.0);
    first.step(noise.next(), centre, 0.7);
    second.step(first.band, centre, 0.7);
    const double rise = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2.0);
    b[i] = rise * second.band;
  }
  fadeEnds(b, 0.005, 0.03);
  return b;
}

// Something blowing up: a low thump under a rumble of darkening noise and a few crackles.
Buffer explosion() {
  Buffer b(samplesFor(1.2));
  Noise noise(23), crackles(31);
  Svf body, crackle;
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 38.0 + 70.0 * std::exp(-t / 0.09);
    phase += kTwoPi * hz / kRate;
    const double thump = strike(t, 0.004, 0.16) * std::sin(phase);
    body.step(noise.next(), 180.0 + 2800.0 * std::exp(-t / 0.12), 0.9);
    const double rumble = strike(t, 0.002, 0.33) * body.low;
    // Crackles thin out as the blast dies.
    const double spark = crackles.next();
    const double impulse = std::abs(spark) > 1.0 - 0.004 * std::exp(-t / 0.2) ? spark : 0.0;
    crackle.step(impulse * 3.0, 1500.0, 0.5);
    const double s = 0.9 * thump + 1.1 * rumble + 0.35 * strike(t, 0.001, 0.4) * crackle.band;
    b[i] = std::tanh(1.6 * s);  // soft saturation: loud without hard edges
  }
  fadeEnds(b, 0.001, 0.15);
  return b;
}

// The crowd grows: two quick bright blips a major sixth apart, rising.
Buffer countUp() {
  Buffer b(samplesFor(0.26));
  const int notes[] = {76, 85};  // E5, C#6
  for (int n = 0; n < 2; ++n) {
    const double hz = noteHz(notes[n]);
    addFrom(b, 0.07 * n, [hz](double t) {
      // A little upward bend at the onset makes it sound eager.
      const double bend = 1.0 + 0.04 * std::exp(-t / 0.01);
      return strike(t, 0.002, 0.06) *
             (std::sin(kTwoPi * hz * bend * t) + 0.25 * std::sin(2.0 * kTwoPi * hz * bend * t));
    });
  }
  fadeEnds(b, 0.001, 0.04);
  return b;
}

// The crowd shrinks: a dull two-step fall down a minor third and a tritone, hollow and low.
Buffer countDown() {
  Buffer b(samplesFor(0.36));
  const int notes[] = {64, 58};  // E4, A#3
  for (int n = 0; n < 2; ++n) {
    const double hz = noteHz(notes[n]);
    addFrom(b, 0.09 * n, [hz, phase = 0.0](double t) mutable {
      phase += kTwoPi * hz * (1.0 - 0.06 * std::min(t / 0.15, 1.0)) / kRate;  // sagging pitch
      // Odd harmonics only: a hollow, square-ish tone.
      const double s = std::sin(phase) + std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 8.0;
      return strike(t, 0.003, 0.08) * s;
    });
  }
  fadeEnds(b, 0.001, 0.05);
  return b;
}

// Soda spraying from a shaken bottle: a sharp hiss that swells and fades, full of tiny bubbles.
Buffer sodaSpray() {
  Buffer b(samplesFor(0.7));
  Noise noise(41), bubbles(43);
  Svf hiss, hissTop, bubble;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    hiss.step(noise.next(), 5200.0, 0.5);
    hissTop.step(hiss.band, 6500.0, 0.6);
    const double body = swell(t, 0.03, 0.2, 0.16, 0.7) * hissTop.band;
    // Bubbles: rare clicks ringing briefly at a high pitch.
    const double r = bubbles.next();
    bubble.step(std::abs(r) > 0.992 ? r * 4.0 : 0.0, 2600.0 + 1200.0 * std::sin(t * 40.0), 0.15);
    b[i] = body + 0.5 * swell(t, 0.02, 0.3, 0.14, 0.8) * bubble.band;
  }
  fadeEnds(b, 0.004, 0.1);
  return b;
}

// A multiplier lights up: a quick upward sweep that lands on a ringing chime.
Buffer multiplier() {
  Buffer b(samplesFor(0.45));
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = noteHz(79) * std::pow(2.0, std::min(t / 0.12, 1.0));  // G5 up to G6
    phase += kTwoPi * hz / kRate;
    const double sweep = (t < 0.12 ? 0.6 : 0.0) * strike(t, 0.005, 1.0) * std::sin(phase);
    const double chimeT = t - 0.12;
    const double chime =
        strike(chimeT, 0.002, 0.1) * (std::sin(kTwoPi * noteHz(91) * chimeT) +
                                      0.35 * std::sin(kTwoPi * noteHz(91) * 2.76 * chimeT));
    b[i] = sweep + chime;
  }
  fadeEnds(b, 0.002, 0.06);
  return b;
}

// An upgrade bought: a fast four-note power-up run, C E G C, in a reedy square-ish voice.
Buffer upgrade() {
  Buffer b(samplesFor(0.55));
  const int notes[] = {72, 76, 79, 84};
  for (int n = 0; n < 4; ++n) {
    const double hz = noteHz(notes[n]);
    const double decay = n == 3 ? 0.14 : 0.05;  // the last note rings on
    addFrom(b, 0.06 * n, [hz, decay](double t) {
      const double ph = kTwoPi * hz * t;
      return strike(t, 0.002, decay) *
             (std::sin(ph) + std::sin(3.0 * ph) / 4.0 + std::sin(5.0 * ph) / 12.0);
    });
  }
  fadeEnds(b, 0.001, 0.06);
  return b;
}

// A new skin unlocked: a bell chord that blooms, with a shower of twinkles above it.
Buffer skinUnlock() {
  Buffer b(samplesFor(0.9));
  for (int note : {72, 76, 79, 84}) {  // C major, bright
    const double hz = noteHz(note);
    addFrom(b, 0.0, [hz](double t) {
      return 0.5 * (strike(t, 0.01, 0.3) * std::sin(kTwoPi * hz * t) +
                    0.2 * strike(t, 0.002, 0.1) * std::sin(kTwoPi * hz * 3.01 * t));
    });
  }
  // Twinkles: short high bell notes falling like glitter, each a step of the scale higher.
  const int sparkle[] = {96, 100, 103, 108, 103, 108};
  for (int n = 0; n < 6; ++n) {
    const double hz = noteHz(sparkle[n]);
    addFrom(b, 0.06 + 0.05 * n,
            [hz](double t) { return 0.3 * strike(t, 0.001, 0.07) * std::sin(kTwoPi * hz * t); });
  }
  fadeEnds(b, 0.003, 0.15);
  return b;
}

// A brass voice: harmonics that brighten as the note opens, with a slow vibrato.
void brass(Buffer& b, double start, double length, double hz, double loudness, double vibrato) {
  const double release = 0.09;
  const std::size_t from = samplesFor(start);
  const std::size_t to = std::min(b.size(), samplesFor(start + length + 6.0 * release));
  double phase = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / kRate;
    const double wobble = 1.0 + vibrato * std::min(t / 0.3, 1.0) * std::sin(kTwoPi * 5.5 * t);
    phase += kTwoPi * hz * wobble / kRate;
    const double bright = 0.35 + 0.45 * std::min(t / 0.05, 1.0);
    double s = 0.0, weight = 1.0;
    for (int h = 1; h <= 8; ++h, weight *= bright) s += weight / h * std::sin(h * phase);
    b[i] += loudness * swell(t, 0.02, length, release, 0.75) * s;
  }
}

// The level is won: a quick rising call and a held major chord.
Buffer fanfare() {
  Buffer b(samplesFor(1.7));
  const int lead[] = {67, 72, 76};  // G4 C5 E5
  for (int n = 0; n < 3; ++n) brass(b, 0.12 * n, 0.09, noteHz(lead[n]), 0.8, 0.0);
  for (int note : {72, 76, 79}) brass(b, 0.36, 0.85, noteHz(note), 0.55, 0.0);  // C E G
  brass(b, 0.36, 0.85, noteHz(84), 0.8, 0.006);                                 // C6 on top
  fadeEnds(b, 0.002, 0.12);
  return b;
}

// ---- the music loop -------------------------------------------------------------------------

// Notes are written into the loop modulo its length, so tails ring over the seam and the loop
// repeats without a gap or a click.
class Loop {
 public:
  explicit Loop(double seconds) : b_(samplesFor(seconds)) {}
  void add(double start, double length, const std::function<double(double)>& voice) {
    const std::size_t from = samplesFor(start);
    const std::size_t count = samplesFor(length);
    for (std::size_t i = 0; i < count; ++i)
      b_[(from + i) % b_.size()] += voice(static_cast<double>(i) / kRate);
  }
  const Buffer& buffer() const { return b_; }

 private:
  Buffer b_;
};

Buffer musicLoop() {
  constexpr double kBeat = 0.5;  // 120 beats a minute; two bars of four
  Loop loop(8 * kBeat);
  // C, A minor, F, G: one chord a half bar.
  const int roots[] = {48, 45, 41, 43};
  const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {59, 62, 67}};
  Noise noise(5);

  for (int c = 0; c < 4; ++c) {
    const double bar = 2.0 * kBeat * c;
    // Bass: a round pluck on the beat and a push on the "and" of two.
    for (const auto& [at, note] :
         {std::pair{0.0, roots[c]}, std::pair{1.5 * kBeat, roots[c] + 12}}) {
      const double hz = noteHz(note);
      loop.add(bar + at, 0.9, [hz](double t) {
        return 0.5 * strike(t, 0.004, 0.22) *
               (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(2.0 * kTwoPi * hz * t));
      });
    }
    // Marimba-like arpeggio in eighths over the chord.
    const int order[] = {0, 1, 2, 1};
    for (int e = 0; e < 4; ++e) {
      const double hz = noteHz(chords[c][order[e]]);
      loop.add(bar + 0.5 * kBeat * e, 0.5, [hz](double t) {
        return 0.22 * (strike(t, 0.002, 0.12) * std::sin(kTwoPi * hz * t) +
                       0.25 * strike(t, 0.001, 0.025) * std::sin(kTwoPi * hz * 3.9 * t));
      });
    }
  }

  // A light tune on top: (beat, length in beats, note).
  struct Note {
    double beat, beats;
    int midi;
  };
  const Note tune[] = {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 1, 76},
                       {4, 1, 77}, {5, 0.5, 76}, {5.5, 0.5, 74}, {6, 2, 72}};
  for (const Note& n : tune) {
    const double hz = noteHz(n.midi), held = n.beats * kBeat * 0.8;
    loop.add(n.beat * kBeat, held + 0.4, [hz, held](double t) {
      const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t);
      return 0.2 * swell(t, 0.012, held, 0.07, 0.6) *
             (std::sin(kTwoPi * hz * vib * t) + 0.2 * std::sin(3.0 * kTwoPi * hz * vib * t));
    });
  }

  // Drums: a soft kick on one and three, a snap on two and four, a tick on every off-beat.
  for (int beat = 0; beat < 8; ++beat) {
    const double at = beat * kBeat;
    if (beat % 2 == 0)
      loop.add(at, 0.3, [](double t) {
        return 0.55 * strike(t, 0.002, 0.07) *
               std::sin(kTwoPi * (45.0 * t + 80.0 * 0.04 * (1.0 - std::exp(-t / 0.04))));
      });
    Buffer snap(samplesFor(0.15)), tick(samplesFor(0.05));
    Svf snapFilter, tickFilter;
    for (std::size_t i = 0; i < snap.size(); ++i) {
      snapFilter.step(noise.next(), 1900.0, 0.8);
      snap[i] = snapFilter.band * strike(static_cast<double>(i) / kRate, 0.001, 0.04);
    }
    for (std::size_t i = 0; i < tick.size(); ++i) {
      tickFilter.step(noise.next(), 7000.0, 0.5);
      tick[i] =
          (noise.next() - tickFilter.low) * strike(static_cast<double>(i) / kRate, 0.0005, 0.012);
    }
    auto play = [](const Buffer& sound, double level) {
      return [&sound, level](double t) {
        const std::size_t i = samplesFor(t);
        return i < sound.size() ? level * sound[i] : 0.0;
      };
    };
    if (beat % 2 == 1) loop.add(at, 0.15, play(snap, 0.22));
    loop.add(at + 0.5 * kBeat, 0.05, play(tick, 0.07));
  }
  return loop.buffer();
}

}  // namespace

std::vector<SynthesisedClip> synthesiseGameClips() {
  // Peaks set the balance between the clips: interface sounds quieter, the music under them all.
  std::vector<SynthesisedClip> clips;
  clips.push_back({"pop", toClip(pop(), 0.7)});
  clips.push_back({"click", toClip(click(), 0.5)});
  clips.push_back({"diamond", toClip(diamond(), 0.6)});
  clips.push_back({"whoosh", toClip(whoosh(), 0.6)});
  clips.push_back({"explosion", toClip(explosion(), 0.9)});
  clips.push_back({"fanfare", toClip(fanfare(), 0.75)});
  clips.push_back({"count_up", toClip(countUp(), 0.55)});
  clips.push_back({"count_down", toClip(countDown(), 0.55)});
  clips.push_back({"soda_spray", toClip(sodaSpray(), 0.6)});
  clips.push_back({"multiplier", toClip(multiplier(), 0.55)});
  clips.push_back({"upgrade", toClip(upgrade(), 0.55)});
  clips.push_back({"skin_unlock", toClip(skinUnlock(), 0.6)});
  clips.push_back({"music_loop", toClip(musicLoop(), 0.55)});
  return clips;
}

}  // namespace fizzrun

#pragma once
// Shared by the audio tests: tones, hand-built WAV files, tone detection and running a program
// for its output.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fizzrun_test {

namespace fs = std::filesystem;

inline platform::AudioClip tone(double hz, double seconds, int rate = 22050, int channels = 1,
                                double level = 0.5) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    const double s = level * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    for (int c = 0; c < channels; ++c)
      samples.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0)));
  }
  return platform::AudioClip(rate, channels, std::move(samples));
}

// Little-endian pieces of a RIFF file.
struct Bytes {
  std::vector<std::uint8_t> v;
  Bytes& tag(const char* t) {
    v.insert(v.end(), t, t + 4);
    return *this;
  }
  Bytes& u16(std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
    return *this;
  }
  Bytes& u32(std::uint32_t x) {
    u16(x & 0xffff);
    return u16(x >> 16);
  }
  Bytes& raw(const std::vector<std::uint8_t>& b) {
    v.insert(v.end(), b.begin(), b.end());
    return *this;
  }
};

// The 16 bytes of a plain PCM fmt chunk's body.
inline std::vector<std::uint8_t> pcmFormat(int channels, int rate, int bits, int code = 1) {
  Bytes b;
  b.u16(static_cast<std::uint32_t>(code)).u16(static_cast<std::uint32_t>(channels));
  b.u32(static_cast<std::uint32_t>(rate))
      .u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  b.u16(static_cast<std::uint32_t>(channels * bits / 8)).u16(static_cast<std::uint32_t>(bits));
  return b.v;
}

struct Chunk {
  const char* tag;
  std::vector<std::uint8_t> body;
  std::uint32_t claimedSize = 0xffffffff;  // the body's own size unless set
};

// RIFF WAVE with these chunks, each padded to an even size.
inline std::vector<std::uint8_t> riff(const std::vector<Chunk>& chunks) {
  Bytes body;
  body.tag("WAVE");
  for (const Chunk& c : chunks) {
    body.tag(c.tag).u32(c.claimedSize == 0xffffffff ? static_cast<std::uint32_t>(c.body.size())
                                                    : c.claimedSize);
    body.raw(c.body);
    if (c.body.size() % 2) body.v.push_back(0);
  }
  Bytes out;
  out.tag("RIFF").u32(static_cast<std::uint32_t>(body.v.size())).raw(body.v);
  return out.v;
}

// The strength of `hz` in samples [from, from + count) of one channel (Goertzel), as the
// amplitude of a sine of that frequency in 16-bit units.
inline double strengthAt(const platform::AudioClip& clip, double hz, std::size_t from,
                         std::size_t count, int channel = 0) {
  const double w = 2.0 * std::numbers::pi * hz / clip.sampleRate();
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  const std::size_t end = std::min(from + count, clip.frameCount());
  for (std::size_t i = from; i < end; ++i) {
    const double s = clip.samples()[i * static_cast<std::size_t>(clip.channels()) +
                                    static_cast<std::size_t>(channel)] +
                     coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return end > from ? 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(end - from) : 0.0;
}

inline void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command; its standard output and exit status.
struct CommandRun {
  std::string out;
  int status = -1;
};
inline CommandRun runCommand(const std::string& command) {
  CommandRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string quoted(const std::string& p) { return "'" + p + "'"; }

}  // namespace fizzrun_test

/*
 * Turns clip files into 16-bit AudioClips and writes a clip back out as WAV bytes. loadClips lists
 * the folder, refuses duplicate names, then sends each file through readClipFile, which reads the
 * bytes under a size cap and picks decodeWav or decodeOgg by extension. Problems found on the way
 * leave through reject, so the first bad file ends the load with a ContentError.
 */
#include "platform/audio/clip_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/content/asset_folder.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/file_bytes.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Being noreturn is what lets readClipFile end in a call to it without returning a clip.
[[noreturn]] void reject(const std::string& shownName, const std::string& problem) {
  throw ContentError(shownName, "", "", problem);
}

// WAV numbers are little-endian; putting them together byte by byte works on any host and at any
// alignment.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void store16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xff);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void store32(std::uint8_t* p, std::uint32_t v) {
  store16(p, static_cast<std::uint16_t>(v & 0xffff));
  store16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

// Bytes outside printable ASCII become '?', so a damaged chunk name cannot garble the error line.
std::string tagOf(const std::uint8_t* p) {
  std::string tag(reinterpret_cast<const char*>(p), 4);
  for (char& c : tag)
    if (c < 0x20 || c > 0x7e) c = '?';
  return tag;
}

// The tail of WAVE_FORMAT_EXTENSIBLE's sub-format GUID shared by all the standard codes.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

// Checks everything decodeWav later relies on, so the frame size it computes is 1, 2 or 4 bytes
// and never zero. p must point at size readable bytes.
WavFormat readFormat(const std::uint8_t* p, std::uint32_t size, const std::string& shownName) {
  if (size < 16) reject(shownName, "the fmt chunk is too short");
  std::uint16_t code = u16(p);
  // The extensible form keeps the real code in the first two bytes of its sub-format, at offset
  // 24. The other 14 bytes must match the shared tail, which ends at 26 + 14 = 40, hence the size
  // test.
  if (code == kFormatExtensible) {
    if (size < 40) reject(shownName, "the extensible fmt chunk is too short");
    if (std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0)
      reject(shownName, "unknown extensible sub-format");
    code = u16(p + 24);
  }
  if (code != kFormatPcm)
    reject(shownName, "encoding " + std::to_string(code) + " is not PCM (only PCM WAV files play)");
  WavFormat format{u16(p + 2), static_cast<int>(u32(p + 4)), u16(p + 14)};
  if (format.channels != 1 && format.channels != 2)
    reject(shownName, std::to_string(format.channels) + " channels (mono or stereo only)");
  if (format.bits != 8 && format.bits != 16)
    reject(shownName, std::to_string(format.bits) + "-bit samples (8 or 16 bits only)");
  // A stored rate above the int range turns negative in the cast and is refused here together with
  // zero.
  if (format.sampleRate <= 0) reject(shownName, "sample rate " + std::to_string(format.sampleRate));
  // Stereo at 16 bits must state 2 * 16 / 8 = 4 bytes a frame.
  if (u16(p + 12) != format.channels * format.bits / 8)
    reject(shownName, "the block size does not match the channels and sample size");
  return format;
}

}  // namespace

// Walks the chunks until the first data chunk, which ends the walk; unknown chunks are stepped
// over. Each pass moves on by at least 8 bytes or stops, so the loop ends on any input.
AudioClip decodeWav(std::span<const std::uint8_t> bytes, const std::string& shownName) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    reject(shownName, "not a WAV file (no RIFF WAVE header)");
  // The RIFF size is often wrong in files from streaming writers; the chunks are what counts.
  std::optional<WavFormat> format;
  std::size_t at = 12;
  while (true) {
    const std::size_t left = bytes.size() - at;
    if (left < 8)
      reject(shownName, format ? "truncated: no data chunk" : "truncated: no fmt chunk");
    const std::uint8_t* header = bytes.data() + at;
    const std::uint32_t size = u32(header + 4);
    const std::uint8_t* body = header + 8;
    const bool isData = std::memcmp(header, "data", 4) == 0;
    // Compared with left - 8, which cannot wrap after the test above. With 20 bytes left the body
    // may hold 12, so a stated size of 13 is refused before any of the body is read.
    if (size > left - 8)
      reject(shownName, isData ? "truncated: the data chunk holds " + std::to_string(size) +
                                     " bytes but the file ends after " + std::to_string(left - 8)
                               : "truncated: the '" + tagOf(header) + "' chunk runs past the end");
    if (std::memcmp(header, "fmt ", 4) == 0) {
      format = readFormat(body, size, shownName);
    } else if (isData) {
      if (!format) reject(shownName, "the data chunk comes before the fmt chunk");
      const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bits / 8);
      // For stereo 16-bit sound, 10 bytes are two and a half frames and are refused. Zero passes
      // this test and gets its own message below.
      if (size % frameBytes != 0) reject(shownName, "truncated: the data ends inside a sample");
      if (size == 0) reject(shownName, "the data chunk holds no samples");
      std::vector<std::int16_t> samples(size * 8 / static_cast<std::size_t>(format->bits));
      // Eight data bytes give 4 samples at 16 bits, or 8 samples at 8 bits. Widening maps 0 to
      // -32768, 128 to 0 and 255 to 32512.
      if (format->bits == 16) {
        for (std::size_t i = 0; i < samples.size(); ++i)
          samples[i] = static_cast<std::int16_t>(u16(body + 2 * i));
      } else {
        // 8-bit WAV samples are unsigned around 128.
        for (std::size_t i = 0; i < samples.size(); ++i)
          samples[i] = static_cast<std::int16_t>((body[i] - 128) * 256);
      }
      return AudioClip(format->sampleRate, format->channels, std::move(samples));
    }
    // A 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
    // A last odd chunk may lack its padding byte. Without the clamp, at would pass the end and the
    // subtraction at the top of the loop would wrap to a huge count.
    at = std::min(at, bytes.size());
  }
}

AudioClip decodeOgg(std::span<const std::uint8_t> bytes, const std::string& shownName) {
  int channels = 0, sampleRate = 0;
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &sampleRate, &decoded);
  // The decoder allocates its output with malloc. Taking ownership before the checks frees it on
  // every path, including when reject throws.
  const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
  if (frames < 0 || !decoded) reject(shownName, "not a readable Ogg Vorbis file");
  if (channels != 1 && channels != 2)
    reject(shownName, std::to_string(channels) + " channels (mono or stereo only)");
  if (frames == 0) reject(shownName, "holds no samples");
  // frames counts samples per channel, so 1000 stereo frames are 2000 interleaved values.
  const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  return AudioClip(sampleRate, channels, std::vector<std::int16_t>(decoded, decoded + count));
}

AudioClip readClipFile(const std::string& path, const std::string& shownName) {
  // Minutes of stereo 16-bit sound at 44.1 kHz; the game's clips are a few seconds.
  constexpr std::size_t kClipFileMaxBytes = 64u << 20;
  std::string text, problem;
  if (!readFileBytes(path, kClipFileMaxBytes, text, problem))
    reject(shownName, "cannot be read (" + problem + ")");
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  // The match is case-sensitive, here as in loadClips.
  const std::string extension = fs::path(path).extension().string();
  if (extension == ".wav") return decodeWav(bytes, shownName);
  if (extension == ".ogg") return decodeOgg(bytes, shownName);
  reject(shownName, "clips are .wav or .ogg files");
}

// The output has 16 bits whatever the source file had, since a clip keeps only 16-bit samples. A
// clip without samples gives the bare 44-byte header, which decodeWav refuses as holding none.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
  constexpr std::size_t kHeader = 44;
  const auto channels = static_cast<std::uint16_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::vector<std::uint8_t> out(kHeader + dataBytes);
  std::uint8_t* p = out.data();
  std::memcpy(p, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data: 16000 data
  // bytes give 16036.
  store32(p + 4, 36 + dataBytes);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  store32(p + 16, 16);
  store16(p + 20, kFormatPcm);
  store16(p + 22, channels);
  store32(p + 24, rate);
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  store32(p + 28, rate * channels * 2);
  store16(p + 32, static_cast<std::uint16_t>(channels * 2));
  store16(p + 34, 16);
  std::memcpy(p + 36, "data", 4);
  store32(p + 40, dataBytes);
  for (std::size_t i = 0; i < clip.samples().size(); ++i)
    store16(p + kHeader + 2 * i, static_cast<std::uint16_t>(clip.samples()[i]));
  return out;
}

void loadClips(const std::string& contentDirectory, Assets& into) {
  std::map<std::string, AssetFile> fileByName;
  for (const AssetFile& file : assetFiles(contentDirectory, "clips")) {
    if (file.path.extension() != ".wav" && file.path.extension() != ".ogg") continue;
    // The name drops the extension, so pop.wav and pop.ogg clash. emplace keeps the earlier entry,
    // which lets the message name both files.
    if (const auto [twin, added] = fileByName.emplace(file.path.stem().string(), file); !added)
      reject(file.shown,
             "a second clip named \"" + twin->first + "\" (" + twin->second.shown + ")");
  }
  // Runs after all names are checked, so a clash is reported before any file is decoded. The map
  // hands the clips over in name order, whatever order the folder listing had.
  for (const auto& [name, file] : fileByName)
    into.add(name, std::make_unique<AudioClip>(readClipFile(file.path.string(), file.shown)));
}

}  // namespace platform

// Clip files: every kind of PCM WAV the game accepts, the broken ones it refuses with one line
// naming the file, Ogg Vorbis through an encoder and back, and the content folder's clips.
#include <gtest/gtest.h>

#include <fstream>

#include "audio_support.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_files.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "temp_folder.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// Passed to the decoder purely as the label for its messages; no file of this name is opened. A
// refusal has to begin with it, followed by a colon and a space.
constexpr const char* kShown = "clips/test.wav";

// Takes ints so that character literals and values above 127 can share one list without narrowing
// errors; the cast keeps the low 8 bits of each.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// The message of the ContentError that decoding throws; empty if none.
template <class Decode>
std::string refusal(Decode decode) {
  // Only ContentError is turned into text. Another exception type passes through and fails the
  // test, so a decoder that throws the wrong kind is noticed.
  try {
    decode();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// ---- WAV -------------------------------------------------------------------------------------

TEST(WavFiles, EveryPcmKindDecodesToSixteenBitSamples) {
  struct Case {
    const char* name;
    int channels, rate, bits;
    std::vector<std::uint8_t> data;
    // Samples of the channels interleaved, left before right in stereo, so its length is frames
    // times channels.
    std::vector<std::int16_t> expected;
  };
  // An 8-bit value v becomes (v - 128) * 256: 255 gives 127 * 256 = 32512 and 64 gives -16384.
  // 16-bit data is little-endian two's complement: the bytes 0xcc, 0xed read as 0xedcc, which is
  // -0x1234.
  const Case cases[] = {
      // 8-bit samples are unsigned around 128.
      {"8-bit mono", 1, 8000, 8, bytes({0, 128, 255, 64}), {-32768, 0, 32512, -16384}},
      {"8-bit stereo", 2, 11025, 8, bytes({0, 255, 128, 129}), {-32768, 32512, 0, 256}},
      {"16-bit mono",
       1,
       22050,
       16,
       bytes({0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f}),
       {1, -1, -32768, 32767}},
      {"16-bit stereo",
       2,
       44100,
       16,
       bytes({0x10, 0x00, 0xf0, 0xff, 0x34, 0x12, 0xcc, 0xed}),
       {16, -16, 0x1234, -0x1234}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioClip clip = decodeWav(
        riff({{"fmt ", pcmFormat(c.channels, c.rate, c.bits)}, {"data", c.data}}), kShown);
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.sampleRate(), c.rate);
    EXPECT_EQ(clip.samples(), c.expected);
    // A frame is one sample per channel: the four stereo samples make two frames.
    EXPECT_EQ(clip.frameCount(), c.expected.size() / static_cast<std::size_t>(c.channels));
  }
}

TEST(WavFiles, ChunksOtherThanFormatAndDataAreSkippedWithTheirPadding) {
  // A LIST chunk of odd size (so a pad byte follows) and an unknown chunk before the data, as
  // editors write them; an extensible fmt chunk of PCM, as multi-channel writers do.
  Bytes extensible;
  // The format tag 0xfffe defers the real encoding to the extension. Its size field says 22 bytes:
  // 2 for valid bits, 4 for the channel mask, 2 for the encoding (1, PCM) and the 14 appended
  // next.
  extensible.raw(pcmFormat(1, 16000, 16, 0xfffe)).u16(22).u16(16).u32(4).u16(1);
  extensible.raw(
      bytes({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}));
  // The LIST chunk declares 5 bytes but occupies 6. A reader that moved on by the declared size
  // would look for the next chunk header one byte early and never find the data.
  const auto file = riff({{"fmt ", extensible.v},
                          {"LIST", bytes({'I', 'N', 'F', 'O', 'x'})},
                          {"junk", bytes({1, 2, 3, 4})},
                          {"data", bytes({0x02, 0x00, 0xfe, 0xff})}});
  const AudioClip clip = decodeWav(file, kShown);
  EXPECT_EQ(clip.sampleRate(), 16000);
  EXPECT_EQ(clip.samples(), (std::vector<std::int16_t>{2, -2}));
}

TEST(WavFiles, WhatEncodeWavWritesDecodesToTheSameClip) {
  for (int channels : {1, 2}) {
    const AudioClip clip = tone(440.0, 0.05, 22050, channels);
    const auto file = encodeWav(clip);
    // 12 bytes of RIFF header, 8 + 16 of fmt chunk and 8 of data header make 44; samples() counts
    // both channels, at two bytes each.
    EXPECT_EQ(file.size(), 44 + clip.samples().size() * 2) << "a plain 44-byte header";
    const AudioClip back = decodeWav(file, kShown);
    EXPECT_EQ(back.channels(), channels);
    EXPECT_EQ(back.sampleRate(), 22050);
    EXPECT_EQ(back.samples(), clip.samples());
  }
}

TEST(WavFiles, BrokenFilesAreOneLineNamingTheFile) {
  const auto fmt16 = pcmFormat(1, 22050, 16);
  const auto four = bytes({1, 0, 2, 0});
  // Works on its own copy and shortens only the end, so the sizes written in the chunk headers
  // still promise the full length. n must not exceed the size, or the unsigned subtraction wraps.
  auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* problem;
  };
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"not RIFF", bytes({'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), "not a WAV file"},
      {"RIFF of another kind",
       [] {
         Bytes b;
         b.tag("RIFF").u32(4).tag("AVI ");
         return b.v;
       }(),
       "not a WAV file"},
      {"header only", riff({}), "truncated: no fmt chunk"},
      {"no data chunk", riff({{"fmt ", fmt16}}), "truncated: no data chunk"},
      {"data before fmt", riff({{"data", four}, {"fmt ", fmt16}}), "before the fmt chunk"},
      {"short fmt", riff({{"fmt ", bytes({1, 0, 1, 0})}, {"data", four}}),
       "fmt chunk is too short"},
      {"float samples", riff({{"fmt ", pcmFormat(1, 22050, 32, 3)}, {"data", four}}),
       "encoding 3 is not PCM"},
      {"three channels",
       riff({{"fmt ", pcmFormat(3, 22050, 16)}, {"data", bytes({0, 0, 0, 0, 0, 0})}}),
       "3 channels"},
      {"24-bit", riff({{"fmt ", pcmFormat(1, 22050, 24)}, {"data", bytes({0, 0, 0})}}),
       "24-bit samples"},
      {"rate 0", riff({{"fmt ", pcmFormat(1, 0, 16)}, {"data", four}}), "sample rate 0"},
      {"odd block size",
       [&] {
         auto f = pcmFormat(2, 22050, 16);
         // Byte 12 is the low byte of the block size. Two channels of 16 bits need 4 bytes a
         // frame, so 3 contradicts the other fields.
         f[12] = 3;
         return riff({{"fmt ", f}, {"data", four}});
       }(),
       "block size"},
      {"data cut short", cut(riff({{"fmt ", fmt16}, {"data", four}}), 2),
       "truncated: the data chunk holds 4 bytes but the file ends after 2"},
      {"data ends inside a sample", riff({{"fmt ", fmt16}, {"data", bytes({1, 0, 2})}}),
       "ends inside a sample"},
      {"no samples", riff({{"fmt ", fmt16}, {"data", {}}}), "holds no samples"},
      {"another chunk cut short",
       cut(riff({{"fmt ", fmt16}, {"LIST", bytes({1, 2, 3, 4, 5, 6})}}), 3),
       "the 'LIST' chunk runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = refusal([&] { decodeWav(c.file, kShown); });
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It also catches a file that was wrongly accepted, since refusal() then returns an
    // empty string.
    EXPECT_EQ(message.rfind(std::string(kShown) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// ---- Ogg Vorbis ------------------------------------------------------------------------------

// The encoder comes from vorbis-tools (packages/debian.txt); the game only decodes.
TEST(OggFiles, AToneEncodedByOggencDecodesToTheSameTone) {
  // A missing encoder fails the test instead of skipping it, so the Ogg path can't go unchecked
  // unnoticed.
  ASSERT_EQ(std::system("command -v oggenc >/dev/null"), 0)
      << "oggenc is missing: scripts/setup.sh installs vorbis-tools";
  const TempFolder folder("audio", "ogg");
  for (int channels : {1, 2}) {
    SCOPED_TRACE(std::to_string(channels) + " channel(s)");
    const AudioClip source = tone(440.0, 0.5, 22050, channels, 0.5);
    const fs::path wav = folder.file("tone.wav"), ogg = folder.file("tone.ogg");
    writeBytes(wav, encodeWav(source));
    // Both passes reuse the same two file names. Stopping on a failed encode keeps the second pass
    // from decoding the mono file left by the first.
    ASSERT_EQ(std::system(("oggenc -Q -q 4 -o " + quoted(ogg) + " " + quoted(wav)).c_str()), 0);

    const AudioClip clip = readClipFile(ogg.string(), "clips/tone.ogg");
    EXPECT_EQ(clip.channels(), channels);
    EXPECT_EQ(clip.sampleRate(), 22050);
    EXPECT_EQ(clip.frameCount(), source.frameCount()) << "Ogg keeps the exact length";
    // The middle of the clip holds the tone at its level, and nothing at other pitches.
    const std::size_t middle = clip.frameCount() / 4, span = clip.frameCount() / 2;
    // With 11025 frames the window starts at 2756 and spans 5512, clear of the clip's start and
    // end. Vorbis is lossy, so levels are compared with a tolerance: 5% of full scale around the
    // tone's half-scale level, and under 1% at 660 Hz.
    for (int c = 0; c < channels; ++c) {
      EXPECT_NEAR(strengthAt(clip, 440.0, middle, span, c), 0.5 * 32767.0, 0.05 * 32767.0);
      EXPECT_LT(strengthAt(clip, 660.0, middle, span, c), 0.01 * 32767.0);
    }
  }
}

TEST(OggFiles, WhatIsNotOggVorbisIsOneLineNamingTheFile) {
  // No bytes at all, a valid file of the other format, and a start that has the Ogg signature but
  // no usable stream behind it.
  for (const auto& file : {std::vector<std::uint8_t>{}, encodeWav(tone(440.0, 0.05)),
                           bytes({'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})}) {
    const std::string message = refusal([&] { decodeOgg(file, "clips/bad.ogg"); });
    EXPECT_EQ(message, "clips/bad.ogg: not a readable Ogg Vorbis file");
  }
}

// ---- the content folder's clips --------------------------------------------------------------

struct ClipContent : ::testing::Test {
  // The scene written below uses the component type "AudioSource", so the audio components are
  // registered before a loader reads it.
  void SetUp() override { registerAudioComponents(); }

  // A content folder whose one scene holds a source of `clipName`.
  void writeScene(const std::string& clipName) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it. Calling writeScene again replaces both files.
    std::ofstream(folder.file("project.json")) << R"({"scenes": ["scenes/s.json"]})";
    fs::create_directories(folder.file("scenes"));
    // The clip name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    std::ofstream(folder.file("scenes/s.json"))
        << R"({"objects": [{"id": "a", "name": "Fx", "children": [{"id": "b", "name": "Popper",
             "components": [{"type": "AudioSource", "clip": ")"
        << clipName << R"("}]}]}]})";
  }
  std::string loadError() {
    // Constructing the loader does the whole load; an empty result means that it succeeded.
    return refusal([&] { ContentLoader loader(folder.path()); });
  }

  TempFolder folder{"audio", "content"};
};

TEST_F(ClipContent, ClipsAreNamedAfterTheirFilesAndSourcesReferToThem) {
  writeScene("pop");
  writeBytes(folder.file("clips/pop.wav"), encodeWav(tone(880.0, 0.1)));
  writeBytes(folder.file("clips/hum.wav"), encodeWav(tone(110.0, 0.2, 11025, 2)));
  // A file of another type in the clips folder is passed over: it neither becomes a clip nor stops
  // the load.
  std::ofstream(folder.file("clips/notes.txt")) << "not a clip";
  const ContentLoader loader(folder.path());
  ASSERT_NE(assets().find<AudioClip>("pop"), nullptr);
  // 0.1 s at tone()'s default rate of 22050 Hz is 2205 frames.
  EXPECT_EQ(assets().find<AudioClip>("pop")->frameCount(), 2205u);
  ASSERT_NE(assets().find<AudioClip>("hum"), nullptr);
  EXPECT_EQ(assets().find<AudioClip>("hum")->channels(), 2);
  EXPECT_EQ(assets().find<AudioClip>("notes"), nullptr);
}

TEST_F(ClipContent, BrokenOrClashingClipsAndUnknownNamesStopTheLoad) {
  const std::string dir = folder.path();
  writeScene("pop");
  writeBytes(folder.file("clips/pop.wav"), encodeWav(tone(880.0, 0.1)));

  // No scene refers to "zap", yet its broken file stops the load. Each fault is removed before the
  // next is planted, so that each message has a single cause.
  writeBytes(folder.file("clips/zap.wav"), bytes({'R', 'I', 'F', 'F'}));
  EXPECT_EQ(loadError(), dir + "/clips/zap.wav: not a WAV file (no RIFF WAVE header)");
  fs::remove(folder.file("clips/zap.wav"));

  // One byte is no Ogg file either, but the expected complaint is the name shared with pop.wav:
  // names come from the file name without its extension.
  writeBytes(folder.file("clips/pop.ogg"), bytes({0}));
  const std::string twin = loadError();
  EXPECT_NE(twin.find("a second clip named \"pop\""), std::string::npos) << twin;
  fs::remove(folder.file("clips/pop.ogg"));

  writeScene("bang");
  // The message gives the object's path from its parent down, the component and the field, so a
  // wrong name can be found in the scene file.
  EXPECT_EQ(loadError(), dir +
                             "/scenes/s.json: object \"Fx/Popper\", AudioSource.clip: unknown "
                             "clip \"bang\"");
}

}  // namespace

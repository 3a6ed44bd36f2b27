// What the audio output really mixes, read back from OpenAL Soft's wave file writer: plays once
// from one source overlap instead of cutting each other, a muted source writes silence, and with
// no device the game runs silently with one log line. Each run is its own process
// (tests/audio_child.cpp): the driver is chosen once per process.
#include <gtest/gtest.h>

#include "audio_support.h"
#include "platform/audio/clip_files.h"
#include "platform/content/json_number.h"
#include "temp_folder.h"

using namespace fizzrun_test;
using platform::Json;

namespace {

struct ChildRun {
  Json report;
  std::vector<std::uint8_t> mix;  // the written file; empty without a device
};

// Runs the child with the wave writer set to write `file` (none: no output file, so no device).
ChildRun runChild(const std::string& mode, bool withFile) {
  const TempFolder folder("audio", "mix-" + mode);
  const fs::path conf = folder.file("alsoft.conf"), mix = folder.file("mix.wav");
  std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
                         "hrtf = false\n[wave]\nfile = "
                      << (withFile ? mix.string() : "") << "\n";
  const CommandRun run = runCommand("ALSOFT_DRIVERS=wave ALSOFT_CONF=" + quoted(conf) + " " +
                                    quoted(FIZZRUN_AUDIO_CHILD) + " " + mode);
  EXPECT_EQ(run.status, 0) << run.out;
  ChildRun out;
  out.report = Json::parse(run.out, nullptr, false);
  std::ifstream in(mix, std::ios::binary);
  out.mix.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out;
}

// In 20 ms windows of the left channel: which windows hold `hz` at half its loudest or more.
std::vector<bool> presence(const platform::AudioClip& mix, double hz) {
  const std::size_t window = static_cast<std::size_t>(mix.sampleRate() / 50);
  std::vector<double> strength;
  for (std::size_t at = 0; at + window <= mix.frameCount(); at += window)
    strength.push_back(strengthAt(mix, hz, at, window));
  const double loudest =
      strength.empty() ? 0.0 : *std::max_element(strength.begin(), strength.end());
  std::vector<bool> out;
  for (double s : strength) out.push_back(loudest > 1000.0 && s >= 0.5 * loudest);
  return out;
}

int firstOf(const std::vector<bool>& windows) {
  const auto it = std::find(windows.begin(), windows.end(), true);
  return it == windows.end() ? -1 : static_cast<int>(it - windows.begin());
}
int countOf(const std::vector<bool>& windows) {
  return static_cast<int>(std::count(windows.begin(), windows.end(), true));
}

TEST(AudioMix, PlaysOnceFromOneSourceOverlap) {
  // A low tone of 0.5 s, and 150 ms later a high one of 0.3 s, both "play once" on one source.
  const ChildRun run = runChild("overlap", true);
  EXPECT_EQ(run.report["audible"], true);
  EXPECT_EQ(run.report["sounds"], Json::parse(R"(["low", "high"])"));
  ASSERT_FALSE(run.mix.empty()) << "the wave writer wrote nothing";
  const platform::AudioClip mix = platform::decodeWav(run.mix, "mix.wav");
  const std::vector<bool> low = presence(mix, 440.0), high = presence(mix, 1250.0);

  ASSERT_GE(firstOf(low), 0);
  ASSERT_GE(firstOf(high), 0);
  // 20 ms windows: the second onset 150 ms after the first, give or take the mixer's periods.
  const int gap = firstOf(high) - firstOf(low);
  EXPECT_GE(gap, 5);
  EXPECT_LE(gap, 13);
  // Neither cut the other short: each sounds for about its whole length...
  EXPECT_GE(countOf(low), 22) << "0.5 s of low tone";
  EXPECT_GE(countOf(high), 13) << "0.3 s of high tone";
  // ...and they sound together while both play.
  int together = 0;
  for (std::size_t i = 0; i < std::min(low.size(), high.size()); ++i) together += low[i] && high[i];
  EXPECT_GE(together, 13);
}

TEST(AudioMix, AMutedSourceWritesSilenceButItsPlaysAreRecorded) {
  const ChildRun run = runChild("muted", true);
  EXPECT_EQ(run.report["audible"], true);
  EXPECT_EQ(run.report["sounds"], Json::parse(R"(["low", "low"])"));
  ASSERT_FALSE(run.mix.empty());
  const platform::AudioClip mix = platform::decodeWav(run.mix, "mix.wav");
  EXPECT_GT(mix.frameCount(), 11025u) << "the device ran for as long as the plays";
  int loudest = 0;
  for (std::int16_t s : mix.samples()) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_LE(loudest, 4) << "at most the output's dither";

  // The same play unmuted is heard: the silence above is the mute's.
  const ChildRun plain = runChild("plain", true);
  ASSERT_FALSE(plain.mix.empty());
  EXPECT_GE(countOf(presence(platform::decodeWav(plain.mix, "mix.wav"), 440.0)), 22);
}

TEST(AudioMix, UnmutingASourceMakesWhatItPlaysHeardFromThenOn) {
  // A muted 0.5 s tone, unmuted 200 ms in: its last 300 ms are heard.
  const ChildRun run = runChild("unmute", true);
  ASSERT_FALSE(run.mix.empty());
  const std::vector<bool> low = presence(platform::decodeWav(run.mix, "mix.wav"), 440.0);
  EXPECT_GE(firstOf(low), 7);
  EXPECT_GE(countOf(low), 11);
  EXPECT_LE(countOf(low), 17);
}

TEST(AudioMix, WithoutADeviceTheGameRunsSilentlyWithOneLogLineAndStillRecords) {
  // The wave writer refuses to open without a file: no device at all.
  const ChildRun run = runChild("plain", false);
  EXPECT_EQ(run.report["audible"], false);
  EXPECT_EQ(run.report["log"],
            Json::parse(R"(["warning: audio: no audio device; the game runs silently"])"));
  EXPECT_EQ(run.report["sounds"], Json::parse(R"(["low"])"));
}

}  // namespace

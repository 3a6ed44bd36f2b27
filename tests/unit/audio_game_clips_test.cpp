// The game's clips in content/clips: what `fizzrun-author synth-clips` writes, byte for byte, and
// fit to ship: small, mono 22050 Hz, not clipped, starting and ending at rest, and the music loop
// joining its end to its start without a jump.
#include <gtest/gtest.h>

#include <set>

#include "audio_support.h"
#include "platform/audio/clip_files.h"
#include "temp_folder.h"

using namespace fizzrun_test;

namespace {

const fs::path kRoot = fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path();
const fs::path kClips = kRoot / "content/clips";
const std::set<std::string> kNames = {
    "pop",        "click",      "diamond",    "whoosh",  "explosion",   "fanfare",   "count_up",
    "count_down", "soda_spray", "multiplier", "upgrade", "skin_unlock", "music_loop"};

std::vector<std::uint8_t> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameClips, TheCommittedFilesAreWhatTheSynthesisWrites) {
  const TempFolder out("audio", "synth");
  const CommandRun run = runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " synth-clips --content " +
                                    quoted(out.path()) + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.out;
  std::set<std::string> written, committed;
  for (const auto& entry : fs::directory_iterator(out.file("clips")))
    written.insert(entry.path().stem().string());
  for (const auto& entry : fs::directory_iterator(kClips))
    committed.insert(entry.path().stem().string());
  EXPECT_EQ(written, kNames);
  EXPECT_EQ(committed, kNames);
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fileBytes(out.file("clips/" + name + ".wav")) ==
                fileBytes(kClips / (name + ".wav")))
        << "content/clips is stale: run fizzrun-author synth-clips";
  }
}

TEST(GameClips, EachIsSmallCleanAndStartsAndEndsAtRest) {
  std::uintmax_t total = 0;
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const fs::path file = kClips / (name + ".wav");
    total += fs::file_size(file);
    const platform::AudioClip clip = platform::readClipFile(file.string(), name);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.sampleRate(), 22050);
    const bool music = name == "music_loop";
    EXPECT_LE(clip.seconds(), music ? 8.0f : 2.0f);
    EXPECT_GE(clip.seconds(), music ? 2.0f : 0.03f);

    const auto& s = clip.samples();
    int peak = 0;
    for (std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    EXPECT_LT(peak, 31000) << "headroom: nothing clips";
    EXPECT_GT(peak, 10000) << "loud enough to hear";
    if (music) {
      // Played in a loop, the last sample runs into the first: that step is no bigger than the
      // steps just before and after it, as in any stretch of a continuous wave.
      int nearSeam = 1;
      for (std::size_t i = 1; i < 50; ++i)
        nearSeam = std::max(
            {nearSeam, std::abs(s[i] - s[i - 1]), std::abs(s[s.size() - i] - s[s.size() - i - 1])});
      EXPECT_LE(std::abs(s.back() - s.front()), 2 * nearSeam);
    } else {
      // It starts from silence (an attack may be quick: a click is meant to click) and has died
      // away over its last 2 ms, so stopping makes no click of its own.
      EXPECT_LE(std::abs(s.front()), 200);
      int tail = 0;
      for (std::size_t i = s.size() - 44; i < s.size(); ++i)
        tail = std::max(tail, std::abs(static_cast<int>(s[i])));
      EXPECT_LE(tail, peak / 50);
    }
  }
  EXPECT_LT(total, 512u * 1024u) << "the clips are committed: keep them small";
}

}  // namespace

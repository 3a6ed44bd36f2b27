// The AudioSource component: what it records for the dump, how its plays share the output's
// voices (its own play restarts, plays once overlap, a full pool cuts the oldest play once and
// never a loop), what deactivation, destruction and the app's pause do to them, loops asked for
// before the sound opens, and the requests as the game binary's dump lists them.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "audio_support.h"
#include "log_support.h"
#include "loop_support.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sound_log.h"
#include "platform/content/assets.h"
#include "platform/content/json_number.h"
#include "platform/core/log.h"
#include "sound_scenario.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// A sound named in the content table, as loaded clips are.
const AudioClip& namedClip(const std::string& name, double seconds) {
  return assets().add(name, std::make_unique<AudioClip>(tone(660.0, seconds)));
}

struct AudioSourceTest : ::testing::Test {
  void SetUp() override {
    log::setEcho(false);
    takeRecentSoundRequests();
    logLines();
  }
  void TearDown() override {
    audioOutput().close();
    log::setEcho(true);
  }

  // OpenAL Soft's null driver mixes in real time and writes nothing: voices start and end as on a
  // sound card. The driver is read once per process; every test here asks for the same one.
  void openNullDevice() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    audioOutput().open(AudioMode::Device);
    ASSERT_TRUE(audioOutput().isAudible());
    logLines();
  }

  AudioSource& source(const std::string& name, const AudioClip* clip, Node* parent = nullptr) {
    AudioSource& s = scene.createObject(name, parent).addComponent<AudioSource>();
    s.clip = AssetRef<AudioClip>(clip);
    return s;
  }

  FrameLoop loop;
  Scene& scene = loop.scene();
  const AudioClip& tone1s = namedClip("tone", 1.0);
  const AudioClip& chime = namedClip("chime", 0.1);
};

// ---- what is recorded -------------------------------------------------------------------------

TEST_F(AudioSourceTest, EveryPlayIsRecordedWithClipObjectPathAndFrameMutedOrNot) {
  audioOutput().open(AudioMode::Silent);
  EXPECT_EQ(logLines(), std::vector<std::string>{"audio: no device in headless runs; the game "
                                                 "runs silently"});
  AudioSource& speaker = source("Speaker", &tone1s);
  speaker.playOnSetUp = true;
  Object& fx = scene.createObject("Fx");
  AudioSource& popper = source("Popper", &tone1s, &fx.node());
  popper.mute = true;
  AudioSource& empty = source("Empty", nullptr, &fx.node());

  runFrames(loop, 2);
  popper.playOnce();
  popper.playOnce(chime);
  runFrames(loop, 1);
  speaker.play();
  empty.play();
  empty.playOnce();

  struct Expected {
    int frame;
    const char* source;
    const char* clip;
    bool once, muted;
  };
  const Expected expected[] = {
      {1, "Speaker", "tone", false, false},  // play on set-up, before the first frame's step
      {2, "Fx/Popper", "tone", true, true},
      {2, "Fx/Popper", "chime", true, true},
      {3, "Speaker", "tone", false, false},
  };
  const std::vector<SoundRequest> recorded = takeRecentSoundRequests();
  ASSERT_EQ(recorded.size(), std::size(expected));
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorded[i].frame, expected[i].frame);
    EXPECT_EQ(recorded[i].source, expected[i].source);
    EXPECT_EQ(recorded[i].clip, expected[i].clip);
    EXPECT_EQ(recorded[i].once, expected[i].once);
    EXPECT_EQ(recorded[i].muted, expected[i].muted);
  }
  EXPECT_TRUE(takeRecentSoundRequests().empty()) << "each take gets what came since the last";
  EXPECT_EQ(logLines(), (std::vector<std::string>{"error: AudioSource Fx/Empty: no clip to play",
                                                  "error: AudioSource Fx/Empty: no clip to play"}));
  EXPECT_EQ(audioOutput().playingVoices(), 0) << "silent";
}

// ---- voices -----------------------------------------------------------------------------------

TEST_F(AudioSourceTest, ItsOwnPlayRestartsWhilePlaysOnceOverlapItAndEachOther) {
  openNullDevice();
  AudioSource& s = source("Speaker", &tone1s);
  s.play();
  s.play();
  EXPECT_EQ(audioOutput().playingVoices(), 1) << "a second play cuts the first";
  EXPECT_TRUE(s.isPlaying());
  s.playOnce();
  s.playOnce(chime);
  s.playOnce();
  EXPECT_EQ(audioOutput().playingVoices(), 4);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_EQ(audioOutput().playingVoices(), 0) << "stop ends everything the source plays";
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, AFullPoolCutsTheOldestPlayOnceAndNeverALoop) {
  openNullDevice();
  std::vector<AudioSource*> loops;
  for (int i = 0; i < AudioOutput::kVoices - 2; ++i) {
    loops.push_back(&source("Loop" + std::to_string(i), &tone1s));
    loops.back()->loop = true;
    loops.back()->play();
  }
  const VoiceId first = audioOutput().play(tone1s, 1.0f, false);
  const VoiceId second = audioOutput().play(tone1s, 1.0f, false);
  EXPECT_EQ(audioOutput().playingVoices(), AudioOutput::kVoices);

  const VoiceId third = audioOutput().play(tone1s, 1.0f, false);
  EXPECT_TRUE(third);
  EXPECT_FALSE(audioOutput().isPlaying(first)) << "the oldest play once gave way";
  EXPECT_TRUE(audioOutput().isPlaying(second));
  EXPECT_TRUE(audioOutput().isPlaying(third));

  for (VoiceId v : {second, third}) audioOutput().stop(v);
  loops.push_back(&source("Loop14", &tone1s));
  loops.push_back(&source("Loop15", &tone1s));
  for (AudioSource* s : {loops[14], loops[15]}) {
    s->loop = true;
    s->play();
  }
  EXPECT_FALSE(audioOutput().play(tone1s, 1.0f, false)) << "every voice loops: nothing starts";
  for (AudioSource* s : loops) EXPECT_TRUE(s->isPlaying()) << s->object().name();
}

TEST_F(AudioSourceTest, DeactivationStopsItsOwnPlayWhilePlaysOnceRingOut) {
  openNullDevice();
  AudioSource& s = source("Ball", &tone1s);
  s.loop = true;
  s.play();
  s.playOnce(chime);
  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audioOutput().playingVoices(), 1) << "the play once goes on";

  AudioSource& popping = source("Popping", &tone1s);
  popping.playOnce();
  scene.destroy(popping.object());
  runFrames(loop, 1);
  EXPECT_EQ(audioOutput().playingVoices(), 2) << "a destroyed ball's pop is still heard";
}

TEST_F(AudioSourceTest, TheAppsPauseHoldsEverythingTheSourcePlaysUntilItResumes) {
  using namespace std::chrono_literals;
  openNullDevice();
  AudioSource& paused = source("Paused", &chime);
  runFrames(loop, 1);
  paused.play();
  paused.playOnce();
  loop.sendPause(true);
  // The 0.1 s clip would have ended long before this; held, it has not.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(audioOutput().playingVoices(), 2);
  loop.sendPause(false);
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (audioOutput().playingVoices() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(audioOutput().playingVoices(), 0) << "resumed, the plays run to their end";
}

// The browser opens the sound only at the page's first touch: the music asked for before it starts
// then, and only what still wants to loop does.
TEST_F(AudioSourceTest, LoopsAskedForBeforeTheSoundOpensStartWithIt) {
  AudioSource& music = source("Music", &tone1s);
  AudioSource& stopped = source("Stopped", &tone1s);
  AudioSource& hidden = source("Hidden", &tone1s);
  AudioSource& gone = source("Gone", &tone1s);
  for (AudioSource* s : {&music, &stopped, &hidden, &gone}) {
    s->loop = true;
    s->play();
  }
  source("Once", &chime).playOnce();
  source("Plain", &chime).play();
  stopped.stop();
  hidden.object().setActive(false);
  scene.destroy(gone.object());
  runFrames(loop, 1);
  ASSERT_FALSE(audioOutput().isAudible());
  AudioSource::startLoopsWaitingForSound();  // no sound yet: they go on waiting
  EXPECT_FALSE(music.isPlaying());

  openNullDevice();
  AudioSource::startLoopsWaitingForSound();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(audioOutput().playingVoices(), 1) << "the stopped, the hidden, the gone and the plays "
                                                 "that do not loop stay silent";
  AudioSource::startLoopsWaitingForSound();
  EXPECT_EQ(audioOutput().playingVoices(), 1) << "started once";
}

// ---- through the game binary ------------------------------------------------------------------

// The game's own run of tests/scenarios/audio_and_haptics_requests.fzs.
TEST(AudioHeadlessRun, TheDumpListsThePlayRequestsSinceTheLastDump) {
  const std::vector<Json> dumps = dumpsOfSoundScenario("headless-sounds");
  ASSERT_EQ(dumps.size(), 3u);

  EXPECT_EQ(dumps[0]["sounds"], Json::parse(R"([
      {"frame": 1, "source": "Speaker", "clip": "blip", "call": "play", "muted": false}])"));
  EXPECT_EQ(dumps[1]["sounds"], Json::parse(R"([
      {"frame": 2, "source": "Fx/Popper", "clip": "blip", "call": "playOnce", "muted": true},
      {"frame": 3, "source": "Speaker", "clip": "blip", "call": "play", "muted": false},
      {"frame": 3, "source": "Fx/Popper", "clip": "blip", "call": "playOnce", "muted": true}])"));
  EXPECT_EQ(dumps[2]["sounds"], Json::array());
  // Headless: silent, said once.
  int audioLines = 0;
  for (const Json& dump : dumps)
    for (const Json& line : dump["log"])
      audioLines += line.get<std::string>().starts_with("audio:");
  EXPECT_EQ(audioLines, 1);
  EXPECT_EQ(dumps[0]["log"][0], "audio: no device in headless runs; the game runs silently");
}

}  // namespace

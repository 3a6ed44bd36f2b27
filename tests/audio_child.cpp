// Plays through the game's audio output for the mix tests. OpenAL Soft chooses its driver and
// reads its settings (ALSOFT_DRIVERS, ALSOFT_CONF) once per process, so every setting the tests
// try runs in a process of its own.
//
//   fizzrun_audio_child overlap   a source plays a low tone once, and 150 ms later a high one
//   fizzrun_audio_child muted     a muted source plays the low tone, once and as its own play
//   fizzrun_audio_child unmute    a muted source plays the low tone and is unmuted 200 ms in
//   fizzrun_audio_child plain     the low tone, once
//
// Prints one JSON line: {"audible": bool, "log": [lines], "sounds": [clip names]}.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_log.h"
#include "platform/content/assets.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "unit/audio_support.h"

using namespace platform;

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode != "overlap" && mode != "muted" && mode != "unmute" && mode != "plain") {
    std::fprintf(stderr, "usage: %s overlap|muted|unmute|plain\n", argv[0]);
    return 2;
  }
  log::setEcho(false);
  const AudioClip& low =
      assets().add("low", std::make_unique<AudioClip>(fizzrun_test::tone(440.0, 0.5)));
  const AudioClip& high =
      assets().add("high", std::make_unique<AudioClip>(fizzrun_test::tone(1250.0, 0.3)));

  audioOutput().open(AudioMode::Device);
  {
    FrameLoop loop;
    AudioSource& source = loop.scene().createObject("Speaker").addComponent<AudioSource>();
    source.clip = AssetRef<AudioClip>(&low);
    loop.runFrame(1.0f / 60.0f);
    if (mode == "overlap") {
      source.playOnce(low);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      source.playOnce(high);
    } else if (mode == "muted") {
      source.setMute(true);
      source.playOnce();
      source.play();
    } else if (mode == "unmute") {
      source.setMute(true);
      source.play();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      source.setMute(false);
    } else {
      source.playOnce();
    }
    // Let every voice finish before the device (and the file it writes) closes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audioOutput().playingVoices() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const bool audible = audioOutput().isAudible();
  audioOutput().close();

  Json out = {{"audible", audible}, {"log", Json::array()}, {"sounds", Json::array()}};
  for (const auto& line : log::takeRecent()) out["log"].push_back(line.shown());
  for (const SoundRequest& r : takeRecentSoundRequests()) out["sounds"].push_back(r.clip);
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

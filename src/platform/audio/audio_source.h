#pragma once
// A component that plays clips from its object. Its own play (`play`) is one sound at a time,
// looping if asked, restarted by the next play; plays once (`playOnce`) overlap it and each other.
// Every request is recorded for the headless driver, muted or not, device or none.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace platform {

class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  bool loop = false;         // the source's own play repeats until stopped
  bool mute = false;         // plays go on silently; change it with setMute
  float volume = 1.0f;       // 0..1; change it with setVolume
  bool playOnSetUp = false;  // starts the source's own play before its first frame

  ~AudioSource() override;

  // Starts the sources' own looping plays that were asked for while no sound could play: the
  // browser opens the sound only at the page's first touch, and the music that began before it
  // is heard from then on. (Plays once are moments; those that found no sound are gone.)
  static void startLoopsWaitingForSound();

  static void describe(Schema<AudioSource>& s);
  void onSetUp() override;
  void onDeactivate() override;
  void onPause(bool paused) override;

  // The clip from its start; a play already going is cut.
  void play();
  // The clip (or `other`) once, over whatever this source plays. It rings out even if the object
  // goes away, so a ball that pops as it is destroyed is still heard.
  void playOnce();
  void playOnce(const AudioClip& other);
  // Everything this source plays.
  void stop();
  void setMute(bool muted);
  void setVolume(float value);

  bool isPlaying() const;  // the source's own play

 private:
  bool hasClip() const;  // logs an error line when there is none
  void record(const AudioClip& what, bool once) const;
  float gain() const;
  void applyGain();
  void stopWaiting();

  VoiceId voice_;
  std::vector<VoiceId> onceVoices_;
};

}  // namespace platform

#pragma once
// The sound cue player: every frame it plays, once each, the clips of the sound flags raised in
// EffectData since its last look, in the fixed order of the flags, and lowers them. It can also
// loop background music on a second source.
#include "data/data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class EffectManager : public platform::Component {
 public:
  using Clip = platform::AssetRef<platform::AudioClip>;

  // Settings.
  platform::Ref<platform::AudioSource> SFX;
  platform::Ref<platform::AudioSource> BGM;
  Clip acClear;
  Clip acDiamondSoda;
  Clip acDiamond;
  Clip acMultipler;
  Clip acCount;
  Clip acCountNegative;
  Clip acUpgrade;
  Clip acSkinPurchase;
  Clip acClick;
  Clip acBigSodaExplode;
  Clip bgmMain;

  // State: the source played on last.
  platform::Ref<platform::AudioSource> asSource;

  static void describe(platform::Schema<EffectManager>& s);
  void onStep() override;

  // The clip once on the effect source; cues overlap, a new one cuts none still sounding.
  void playOnce(const Clip& clip);
  // The music on its own source, looping and heard.
  void playLoopBGM(const Clip& bgm);

 private:
  void playIfRaised(bool& flag, const Clip& clip);
  Data data;
};

}  // namespace fizzrun

/*
 * Turns flags in the shared effect data into sounds: each step tests them in turn, plays the
 * matching clip and clears the flag. Effects and music use separate sources, so changing the clip
 * of one leaves the other alone.
 */
#include "run/effect_manager.h"

namespace fizzrun {

void EffectManager::describe(platform::Schema<EffectManager>& s) {
  s.setting("SFX", &EffectManager::SFX);
  s.setting("BGM", &EffectManager::BGM);
  s.setting("acClear", &EffectManager::acClear);
  s.setting("acDiamondSoda", &EffectManager::acDiamondSoda);
  s.setting("acDiamond", &EffectManager::acDiamond);
  s.setting("acMultipler", &EffectManager::acMultipler);
  s.setting("acCount", &EffectManager::acCount);
  s.setting("acCountNegative", &EffectManager::acCountNegative);
  s.setting("acUpgrade", &EffectManager::acUpgrade);
  s.setting("acSkinPurchase", &EffectManager::acSkinPurchase);
  s.setting("acClick", &EffectManager::acClick);
  s.setting("acBigSodaExplode", &EffectManager::acBigSodaExplode);
  s.setting("bgmMain", &EffectManager::bgmMain);
  s.state("asSource", &EffectManager::asSource);
}

void EffectManager::onStep() {
  // The order of the flags is the order the cues start in when several come in one frame.
  EffectData& flags = data.EffectData();
  playIfRaised(flags.acDiamondSoda, acDiamondSoda);
  playIfRaised(flags.acClear, acClear);
  playIfRaised(flags.acDiamond, acDiamond);
  playIfRaised(flags.acMultipler, acMultipler);
  playIfRaised(flags.acCountPositive, acCount);
  playIfRaised(flags.acCountNegative, acCountNegative);
  playIfRaised(flags.acUpgrade, acUpgrade);
  playIfRaised(flags.acSkinPurchase, acSkinPurchase);
  playIfRaised(flags.acClick, acClick);
  playIfRaised(flags.acBigSodaExplode, acBigSodaExplode);
}

// The flag is a reference into EffectData, so clearing it here consumes the request; raising it
// several times before a step still gives one sound. It is cleared even when there is no effect
// source, so no stale cue waits.
void EffectManager::playIfRaised(bool& flag, const Clip& clip) {
  if (!flag) return;
  playOnce(clip);
  flag = false;
}

void EffectManager::playOnce(const Clip& clip) {
  asSource = SFX;
  if (!SFX) return;
  SFX->clip = clip;
  SFX->playOnce();
}

// Without a music source this returns early and asSource keeps its earlier value.
void EffectManager::playLoopBGM(const Clip& bgm) {
  if (!BGM) return;
  BGM->loop = true;
  BGM->setMute(false);
  asSource = BGM;
  BGM->clip = bgm;
  BGM->play();
}

}  // namespace fizzrun

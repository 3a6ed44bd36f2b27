#pragma once
// A short round that shows the runtime at work until the real track exists: a roller runs down a
// line of gates that multiply its balls, the director moves through the states with a scheduled
// call and a routine, and after the level clear the scene reloads.
#include "data/data.h"
#include "platform/animation/animator.h"
#include "platform/content/schema.h"
#include "platform/content/template.h"
#include "platform/loop/event.h"
#include "platform/scene/component.h"

namespace fizzrun {

class DemoRoller : public platform::Component {
 public:
  float speed = 10.0f;

  static void describe(platform::Schema<DemoRoller>& s);
  void onStep() override;

 private:
  Data data;
};

class DemoGate : public platform::Component {
 public:
  int factor = 2;
  platform::Ref<DemoRoller> roller;
  bool passed = false;

  // Announced for every gate passed, with the new ball count; lives for the whole run.
  static platform::Event<int>& passedEvent();

  static void describe(platform::Schema<DemoGate>& s);
  void onStep() override;

 private:
  Data data;
};

// Lives through reloads and counts the rounds played; a second copy removes itself.
class DemoRecorder : public platform::Component {
 public:
  static DemoRecorder* instance;
  int rounds = 0;

  static void describe(platform::Schema<DemoRecorder>& s);
  void onCreate() override;
  void onDestroy() override;
};

class DemoDirector : public platform::Component {
 public:
  float warmUp = 1.0f;
  float clearDelay = 0.5f;
  int roundsToPlay = 2;
  platform::Ref<DemoRoller> roller;
  float finishLine = 30.0f;
  platform::AssetRef<platform::Template> spark;  // shown for a second at every gate passed
  platform::AssetRef<platform::Template> fizz;   // shot out of the bottle when the level is clear
  platform::Vec3 fizzAt{0.0f};
  platform::Ref<platform::Animator> cap;  // told to open then, too

  static void describe(platform::Schema<DemoDirector>& s);
  void onSetUp() override;
  void Begin();

 private:
  platform::Routine Run();
  void GatePassed(int balls);
  Data data;
};

}  // namespace fizzrun

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loop_support.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// Touches every phase of a frame once set up: a routine after the fixed step, a routine in the
// frame pass, one scheduled call, and the two per-frame hooks.
struct FrameProbe : Recorder {
  using Recorder::Recorder;
  void onSetUp() override {
    note("setup");
    startRoutine(AfterFixedSteps());
    startRoutine(EveryFrame());
    scheduleCall("ping", 0.0f, [this] { note("call"); });
  }
  Routine AfterFixedSteps() {
    for (;;) {
      co_await nextFixedStep();
      note("after-fixed");
    }
  }
  Routine EveryFrame() {
    for (;;) {
      co_await nextFrame();
      note("routine");
    }
  }
};

TEST(FrameOrder, HooksRoutinesAndCallsRunInTheirPhases) {
  Log log;
  FrameLoop loop;
  loop.setFixedStep([&] { log.push_back("fixed"); });
  Object& object = loop.scene().createObject("probe");
  object.addComponent<FrameProbe>(log, "p");
  EXPECT_EQ(log, (Log{"p:create", "p:activate"}));

  // The set-up runs before this frame's fixed step, so that step is the one waited for.
  log.clear();
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"p:setup", "fixed", "p:after-fixed", "p:step", "p:late"}));

  log.clear();
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"fixed", "p:after-fixed", "p:step", "p:routine", "p:call", "p:late"}));

  log.clear();
  loop.scene().destroy(object);
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"fixed", "p:after-fixed", "p:step", "p:routine", "p:late", "p:deactivate",
                      "p:destroy"}));

  log.clear();
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"fixed"}));
}

TEST(FrameOrder, ServicesRunAroundTheFrameAndTimeAdvancesScaled) {
  Log log;
  FrameLoop loop;
  Object& object = loop.scene().createObject("o");
  object.addComponent<Recorder>(log, "r");
  log.clear();
  loop.addBeforeFrame([&] { log.push_back("input"); });
  loop.addBeforeFrame([&] { log.push_back("events"); });
  loop.addAfterFrame([&] { log.push_back("draw"); });
  loop.scene().destroy(object);
  loop.time().timeScale = 0.5f;
  loop.runFrame(0.1f);
  // Services before the frame in the order added; after it, once destruction is done.
  EXPECT_EQ(log, (Log{"input", "events", "r:setup", "r:step", "r:late", "r:deactivate",
                      "r:destroy", "draw"}));

  const Time& t = loop.time();
  EXPECT_EQ(t.frameCount, 1);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
  loop.runFrame(0.1f);
  EXPECT_NEAR(t.unscaledTime, 0.2, 1e-6);
  EXPECT_NEAR(t.time, 0.1, 1e-6);
  EXPECT_EQ(&platform::time(), &loop.time());
}

using Early = OrderedRecorder<-5>;
using Middle = OrderedRecorder<0>;
using Late = OrderedRecorder<10>;

void registerOrders() {
  Early::registerOrder();
  Middle::registerOrder();
  Late::registerOrder();
}

void addByLetter(Object& o, char letter, Log& log, const std::string& name) {
  switch (letter) {
    case 'E':
      o.addComponent<Early>(log, name);
      break;
    case 'M':
      o.addComponent<Middle>(log, name);
      break;
    case 'L':
      o.addComponent<Late>(log, name);
      break;
    default:
      FAIL() << "unknown letter " << letter;
  }
}

// Each load order must come out as the same table order; two of a type keep their load order.
TEST(FrameOrder, ExecutionOrderHonouredWhateverTheLoadOrder) {
  registerOrders();
  for (const std::string order : {"LEM", "MLE", "EML", "LME"}) {
    SCOPED_TRACE("load order " + order);
    Log log;
    FrameLoop loop;
    loop.scene().setLoader([&](Scene& scene) {
      for (char letter : order) {
        Object& o = scene.createObject(std::string(1, letter));
        addByLetter(o, letter, log, std::string(1, letter));
      }
      // A second early one, loaded last: ties keep creation order.
      addByLetter(scene.createObject("E2"), 'E', log, "E2");
    });
    loop.scene().load();
    EXPECT_EQ(log, (Log{"E:create", "E2:create", "M:create", "L:create", "E:activate",
                        "E2:activate", "M:activate", "L:activate"}));

    log.clear();
    loop.runFrame(kFrame);
    EXPECT_EQ(log, (Log{"E:setup", "E2:setup", "M:setup", "L:setup", "E:step", "E2:step", "M:step",
                        "L:step", "E:late", "E2:late", "M:late", "L:late"}));
  }
}

// Added one at a time, creation is immediate (so in add order) but the frame still runs by table.
TEST(FrameOrder, ExecutionOrderHonouredForComponentsAddedOneByOne) {
  registerOrders();
  Log log;
  FrameLoop loop;
  Object& o = loop.scene().createObject("o");
  addByLetter(o, 'L', log, "L");
  addByLetter(o, 'M', log, "M");
  addByLetter(o, 'E', log, "E");
  EXPECT_EQ(log,
            (Log{"L:create", "L:activate", "M:create", "M:activate", "E:create", "E:activate"}));
  log.clear();
  loop.runFrame(kFrame);
  EXPECT_EQ(log, (Log{"E:setup", "M:setup", "L:setup", "E:step", "M:step", "L:step", "E:late",
                      "M:late", "L:late"}));
}

// Adds a component to a fresh object during its first step.
template <class Added>
struct Spawner : Recorder {
  using Recorder::Recorder;
  void onStep() override {
    note("step");
    if (spawned) return;
    spawned = true;
    Object& fresh = object().scene().createObject("spawned");
    fresh.addComponent<Added>(*log_, "new");
  }
  bool spawned = false;
};

TEST(FrameOrder, ComponentsAddedDuringAStepStartNextFrame) {
  registerOrders();
  struct Case {
    const char* what;
    std::function<void(Object&, Log&)> add;
    Log secondFrame;
  };
  const std::vector<Case> cases = {
      {"added component runs after the spawner",
       [](Object& o, Log& log) { o.addComponent<Spawner<Late>>(log, "spawner"); },
       {"new:setup", "spawner:step", "new:step", "spawner:late", "new:late"}},
      {"added component runs before the spawner",
       [](Object& o, Log& log) { o.addComponent<Spawner<Early>>(log, "spawner"); },
       {"new:setup", "new:step", "spawner:step", "new:late", "spawner:late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    FrameLoop loop;
    c.add(loop.scene().createObject("spawner"), log);
    loop.runFrame(kFrame);
    EXPECT_EQ(entriesOf(log, "new"), (Log{"new:create", "new:activate"}))
        << "created and activated at once, but no set-up, step or late step this frame";
    log.clear();
    loop.runFrame(kFrame);
    EXPECT_EQ(log, c.secondFrame);
  }
}

// Destroying during a step removes the component from the rest of the frame's hooks only at the
// end of the frame; destroying at once removes it from the lists being walked.
struct Destroyer : Recorder {
  using Recorder::Recorder;
  void onStep() override {
    note("step");
    if (Object* victim = target.get()) {
      if (now)
        victim->scene().destroyNow(*victim);
      else
        victim->scene().destroy(*victim);
      target = nullptr;
    }
  }
  ObjectRef target;
  bool now = false;
};

TEST(FrameOrder, DestroyDuringAStep) {
  for (const bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    Log log;
    FrameLoop loop;
    Destroyer& killer = loop.scene().createObject("killer").addComponent<Destroyer>(log, "k");
    Object& victim = loop.scene().createObject("victim");
    victim.addComponent<Recorder>(log, "v");
    killer.target = &victim;
    killer.now = now;
    loop.runFrame(kFrame);  // set-ups; the first step destroys
    const Log expected =
        now ? Log{"k:setup", "v:setup", "k:step", "v:deactivate", "v:destroy", "k:late"}
            : Log{"k:setup", "v:setup", "k:step",       "v:step",
                  "k:late",  "v:late",  "v:deactivate", "v:destroy"};
    EXPECT_EQ(std::vector<std::string>(log.begin() + 4, log.end()), expected);
    log.clear();
    loop.runFrame(kFrame);
    EXPECT_EQ(log, (Log{"k:step", "k:late"}));
  }
}

}  // namespace

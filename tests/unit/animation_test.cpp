// Animation clips from content and the animator's states: keyframe blending, looping against
// holding the end, triggers used once, bool transitions, and the one-line errors of broken clips.
#include <gtest/gtest.h>

#include "content_support.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/platform_components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "render_support.h"

namespace {

using fizzrun_test::loadError;
using fizzrun_test::RenderContent;
using platform::Animator;
using platform::Color;
using platform::Vec3;

const char* const kProject = R"({"scenes": ["scenes/s.json"]})";
// An empty "from" stands for any state but the target itself, so Lit leads to Glow from Idle and
// from Pop. Pop can be entered only from Idle and goes back there at its end.
const char* const kScene = R"({"objects": [
  {"id": "cup", "name": "Cup", "components": [
    {"type": "MeshRenderer", "mesh": "Box", "materials": ["paint"]},
    {"type": "Animator",
     "states": [{"name": "Idle", "clip": "bob"}, {"name": "Pop", "clip": "pop"},
                {"name": "Glow", "clip": "glow"}],
     "transitions": [{"from": "Idle", "to": "Pop", "trigger": "Pop"},
                     {"from": "Pop", "to": "Idle", "atEnd": true},
                     {"from": "", "to": "Glow", "bool": "Lit", "value": true},
                     {"from": "Glow", "to": "Idle", "bool": "Lit", "value": false}]}]}
]})";
// Bobs up and down for ever; pops once; glows from white to red and holds it.
const char* const kBob = R"({"loop": true, "position": [
  {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}, {"time": 1, "value": [0, 0, 0]}]})";
const char* const kPop =
    R"({"scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.2, "value": [2, 2, 2]}],
  "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 90, 0]}]})";
const char* const kGlow =
    R"({"color": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [1, 0, 0, 1]}]})";

// Writes a complete set that loads without errors. The tests of broken content then overwrite one
// file of it, so the error can only come from that file.
void writeContent(const RenderContent& dir) {
  dir.write("project.json", kProject);
  dir.write("scenes/s.json", kScene);
  dir.write("materials/paint.json", R"({"color": [1, 1, 1]})");
  dir.write("animations/bob.json", kBob);
  dir.write("animations/pop.json", kPop);
  dir.write("animations/glow.json", kGlow);
}

void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
  EXPECT_LT(glm::length(got - want), 1e-4f)
      << what << ": got " << got.x << "," << got.y << "," << got.z;
}

// Loads the scene above from a temporary folder and keeps pointers to the cup and its animator.
// Members are destroyed in reverse order: the loop with its scene goes first, then the loader
// attached to it, and the folder last.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registerPlatformComponents();
    writeContent(dir);
    content = std::make_unique<platform::ContentLoader>(dir.path());
    content->attach(loop.scene());
    loop.scene().load();
    // A frame of no length lets the scene begin without moving any clip forward, so the tests
    // count time from zero.
    loop.runFrame(0.0f);
    cup = loop.scene().find("Cup");
    animator = cup->getComponent<Animator>();
  }

  RenderContent dir{"animation"};
  std::unique_ptr<platform::ContentLoader> content;
  platform::FrameLoop loop;
  platform::Object* cup = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimationTest, KeyframesBlendLinearlyAndLoopingClipsStartOver) {
  ASSERT_EQ(animator->state, "Idle");
  // The height follows the two keys around the time. At 0.9 it is four fifths of the way from 1
  // down to 0, so 0.2; 1.25 wraps to 0.25 and gives 0.5; 2.5 wraps to 0.5 and gives 1.
  struct Case {
    float at;  // seconds since the state began
    float y;
  };
  // Past its one-second length the bob starts over.
  const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f},
                        {0.9f, 0.2f}, {1.25f, 0.5f}, {2.5f, 1.0f}};
  for (const Case& k : cases) {
    // Playing the state again sets its time back to zero; without it the times of the cases would
    // add up.
    animator->Play("Idle");
    animator->advance(k.at);
    expectNear(cup->node().localPosition(), Vec3(0.0f, k.y, 0.0f),
               "bob at " + std::to_string(k.at));
  }
}

TEST_F(AnimationTest, ATriggerFiresOneTransitionAndAClipThatDoesNotLoopHoldsItsEnd) {
  animator->SetTrigger("Pop");
  // The transition and the 0.1 seconds fall in the same frame, so Pop is already halfway through
  // when it ends.
  loop.runFrame(0.1f);
  EXPECT_EQ(animator->state, "Pop");
  EXPECT_FALSE(animator->IsTriggerSet("Pop")) << "used by the transition it fired";
  expectNear(cup->node().localScale(), Vec3(1.5f), "halfway through the pop");
  expectNear(cup->node().localEulerAngles(), Vec3(0.0f, 45.0f, 0.0f), "turning");

  // A clip that does not loop holds its last keys, then its end takes the way back to idle;
  // the used trigger does not pop it again.
  animator->advance(0.15f);
  expectNear(cup->node().localScale(), Vec3(2.0f), "held at its end");
  animator->advance(0.01f);
  EXPECT_EQ(animator->state, "Idle");
  animator->advance(0.5f);
  EXPECT_EQ(animator->state, "Idle");

  // A trigger set where no transition uses it waits for one that does.
  animator->SetBool("Lit", true);
  animator->advance(0.1f);
  ASSERT_EQ(animator->state, "Glow");
  // Only the transition from Idle uses this trigger, so in Glow it stays set.
  animator->SetTrigger("Pop");
  animator->advance(0.1f);
  EXPECT_EQ(animator->state, "Glow");
  EXPECT_TRUE(animator->IsTriggerSet("Pop"));
}

TEST_F(AnimationTest, ABoolMovesBetweenStatesAndTheColourReachesTheSharedMaterial) {
  animator->SetBool("Lit", false);
  animator->advance(0.2f);
  EXPECT_EQ(animator->state, "Idle") << "false is not the value asked for";
  animator->SetBool("Lit", true);
  // Enters Glow and moves it half a second on, so green is halfway from 1 to 0.
  animator->advance(0.5f);
  EXPECT_EQ(animator->state, "Glow");
  // Lit is still true here. Entering Glow again would restart the clip and bring green back to 1,
  // which the check for 0.5 below would catch.
  animator->advance(0.0f);
  EXPECT_EQ(animator->state, "Glow") << "from any other state: not into itself again";
  // A reference, so the later comparison sees the colour the animator has written since.
  const Color& paint = cup->getComponent<platform::MeshRenderer>()->material().color;
  EXPECT_NEAR(paint.g, 0.5f, 1e-4f);
  animator->advance(5.0f);
  EXPECT_EQ(paint, Color(1.0f, 0.0f, 0.0f, 1.0f)) << "held at its last key";
  animator->SetBool("Lit", false);
  animator->advance(0.1f);
  EXPECT_EQ(animator->state, "Idle");
}

TEST(AnimationContentTest, BrokenClipsStopTheLoadWithOneLineNamingFileAndField) {
  platform::registerPlatformComponents();
  struct Case {
    const char* text;
    const char* error;  // after the file's name
  };
  // Each text breaks one rule, and the expected error names the field, with the key's index where
  // there is one: the second position key, at 0.5 after 1, is reported as position[1].time.
  const Case cases[] = {
      {R"({"scale": [{"time": 0, "value": [1, 1]}]})", "scale[0].value: expected [x, y, z]"},
      {R"({"color": [{"time": 0, "value": [1, 1, 1]}]})", "color[0].value: expected [r, g, b, a]"},
      {R"({"position": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]})",
       "position[1].time: keys must be in time order"},
      {R"({"rotation": [{"value": [0, 0, 0]}]})", "rotation[0].time: expected a time"},
      {R"({"rotation": [{"time": 0, "value": [0, 0, 0], "ease": "in"}]})",
       "rotation[0].ease: unknown member"},
      {R"({"scale": {"time": 0}})", "scale: expected a list of"},
      {R"({"loop": "yes"})", "loop: expected true or false"},
      {R"({"length": 0})", "length: expected seconds above 0"},
      {R"({"opacity": []})", "opacity: unknown member"},
      {R"({"loop": true,)", "not valid JSON"},
  };
  for (const Case& k : cases) {
    RenderContent dir("broken-animation");
    writeContent(dir);
    dir.write("animations/pop.json", k.text);
    const std::string error = loadError(dir.path());
    // Searching backwards from position 0 can match only at the very start, so the message must
    // begin with the file's path.
    EXPECT_EQ(error.rfind(dir.file("animations/pop.json"), 0), 0u) << k.text << " -> " << error;
    EXPECT_NE(error.find(k.error), std::string::npos) << k.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }

  // A state naming a clip that is not there, or a transition with nothing to fire it.
  struct SceneCase {
    const char* scene;
    const char* field;
    const char* error;
  };
  // These faults lie in the scene, not in a clip, so the messages are searched for the component's
  // field and the reason. The clip "bob" in the second one exists, which leaves the transition as
  // the only fault.
  const SceneCase scenes[] = {
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Animator",
          "states": [{"name": "Idle", "clip": "missing"}]}]}]})",
       "Animator.states", "unknown animation \"missing\""},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Animator",
          "states": [{"name": "Idle", "clip": "bob"}], "transitions": [{"to": "Idle"}]}]}]})",
       "Animator.transitions", "a transition with a trigger, a bool or atEnd"},
  };
  for (const SceneCase& k : scenes) {
    RenderContent dir("broken-animator");
    writeContent(dir);
    dir.write("scenes/s.json", k.scene);
    const std::string got = loadError(dir.path());
    EXPECT_NE(got.find(k.field), std::string::npos) << got;
    EXPECT_NE(got.find(k.error), std::string::npos) << got;
  }
}

}  // namespace

/*
 * Checks that a component on a scene object has its step hook run once per frame: two frames, two
 * steps.
 */
#include <gtest/gtest.h>

#include "platform/loop/frame_loop.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {
struct Counter : Component {
  int steps = 0;
  void onStep() override { ++steps; }
};
}  // namespace

TEST(Loop, Smoke) {
  FrameLoop loop;
  Object& o = loop.scene().createObject("a");
  Counter& c = o.addComponent<Counter>();
  loop.runFrame(1.0f / 60);
  loop.runFrame(1.0f / 60);
  EXPECT_EQ(c.steps, 2);
}

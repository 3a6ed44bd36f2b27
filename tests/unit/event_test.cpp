#include "platform/scene/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

struct Owner : Component {};

struct EventTest : ::testing::Test {
  FrameLoop loop;
  Scene& scene = loop.scene();
  Event<int, const std::string&> event;
  std::vector<std::string> calls;

  Owner& makeOwner(const std::string& name) {
    return scene.createObject(name).addComponent<Owner>();
  }
  void listen(const Owner& owner, const std::string& who) {
    event.add(owner, [this, who](int n, const std::string& s) {
      calls.push_back(who + ":" + std::to_string(n) + s);
    });
  }
};

TEST_F(EventTest, ListenersRunInTheOrderAddedWithTheArguments) {
  Owner& a = makeOwner("a");
  listen(a, "a");
  event.add(
      [this](int n, const std::string& s) { calls.push_back("free:" + std::to_string(n) + s); });
  listen(makeOwner("b"), "b");
  event.invoke(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:7x", "free:7x", "b:7x"}));
}

TEST_F(EventTest, ListenersOfDestroyedComponentsAreSkippedAndDropped) {
  Owner& a = makeOwner("a");
  Owner& b = makeOwner("b");
  listen(a, "a");
  listen(b, "b");
  event.add([this](int, const std::string&) { calls.push_back("free"); });
  scene.destroy(b.object());
  event.invoke(1, "");  // b is still there until the end of the frame
  loop.runFrame(1.0f / 60);
  event.invoke(2, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "free", "a:2", "free"}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST_F(EventTest, ListenerDestroyedByAnEarlierListenerIsSkippedInTheSameCall) {
  Owner& a = makeOwner("a");
  Owner& b = makeOwner("b");
  event.add(a, [&](int, const std::string&) {
    calls.push_back("a");
    scene.destroyNow(b.object());
  });
  listen(b, "b");
  event.invoke(0, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  EXPECT_EQ(event.listenerCount(), 1u);
}

TEST_F(EventTest, ListenerAddedDuringACallWaitsForTheNextCall) {
  Owner& a = makeOwner("a");
  bool added = false;
  event.add(a, [&](int, const std::string&) {
    calls.push_back("adder");
    if (!added) listen(a, "late");
    added = true;
  });
  event.invoke(1, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  event.invoke(2, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late:2"}));
}

TEST_F(EventTest, ReentrantCallKeepsEntriesUntilTheOutermostEnds) {
  Owner& a = makeOwner("a");
  Owner& b = makeOwner("b");
  int depth = 0;
  event.add(a, [&](int n, const std::string&) {
    calls.push_back("a" + std::to_string(n));
    if (depth++ == 0) {
      scene.destroyNow(b.object());
      event.invoke(n + 1, "");  // inner call: b is skipped, nothing is erased under the outer one
    }
  });
  listen(b, "b");
  event.add([&](int n, const std::string&) { calls.push_back("free" + std::to_string(n)); });
  event.invoke(1, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "free2", "free1"}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

}  // namespace

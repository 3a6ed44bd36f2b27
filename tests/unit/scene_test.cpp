/*
 * Checks the scene's object tree: world poses composed through parents, sibling order and
 * reparenting, lookup by tag, path and name, and how destruction shows in the tree and in handles.
 * The tests work on the scene of a FrameLoop that the fixture owns, and run frames where
 * destruction is put off to a frame's end. PoseTest adds a turned and scaled parent with a child,
 * so that its expected numbers can be worked out by hand.
 */
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "loop_support.h"
#include "platform/core/math.h"
#include "platform/scene/frame_loop.h"
#include "vector_support.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// Same rotation: q and -q are the same turn.
void expectSameRotation(const Quat& actual, const Quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them. The
  // tolerance of 1e-5 therefore lets turns differ by about half a degree.
  EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

std::vector<std::string> names(const std::vector<Object*>& objects) {
  std::vector<std::string> out;
  for (const Object* o : objects) out.push_back(o->name());
  return out;
}

std::vector<std::string> childNames(const Node& node) {
  std::vector<std::string> out;
  for (const Node* c : node.children()) out.push_back(c->object().name());
  return out;
}

struct SceneTest : ::testing::Test {
  FrameLoop loop;
  Scene& scene = loop.scene();
};

// Parent at (1,2,3), turned 90 degrees about y (so its +x points to world -z), scaled by 2.
struct PoseTest : SceneTest {
  Object& parent = scene.createObject("parent");
  Object& child = scene.createObject("child", &parent.node());
  void SetUp() override {
    parent.node().setLocalPosition({1, 2, 3});
    parent.node().setLocalRotation(eulerDegrees(0, 90, 0));
    parent.node().setLocalScale(Vec3(2.0f));
    child.node().setLocalPosition({1, 0, 0});
    child.node().setLocalRotation(eulerDegrees(0, 90, 0));
  }
};

TEST_F(PoseTest, WorldPoseComposesUpTheChain) {
  const Node& n = child.node();
  // The child's local (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2), then added to (1,
  // 2, 3). The two quarter turns about y add up to 180 degrees, which flips forward and right and
  // leaves up alone.
  expectVec(n.position(), {1, 2, 1});
  expectSameRotation(n.rotation(), eulerDegrees(0, 180, 0));
  expectVec(n.worldScale(), Vec3(2.0f));
  expectVec(n.forward(), {0, 0, -1});
  expectVec(n.right(), {-1, 0, 0});
  expectVec(n.up(), {0, 1, 0});
  expectVec(n.transformPoint({0, 0, 1}), {1, 2, -1});
  expectVec(n.inverseTransformPoint(n.transformPoint({0.3f, -2, 5})), {0.3f, -2, 5});
}

TEST_F(PoseTest, MovingAnAncestorMovesItsDescendants) {
  Object& grandchild = scene.createObject("grandchild", &child.node());
  grandchild.node().setLocalPosition({0, 1, 0});
  expectVec(grandchild.node().position(), {1, 4, 1});  // read once so the cache is warm
  parent.node().setLocalPosition({0, 0, 0});
  // The child stays (0, 0, -2) from the parent and the grandchild 2 above it, since its local 1 is
  // doubled. The changes are made on the parent alone, so a pose kept from the earlier read would
  // show here.
  expectVec(grandchild.node().position(), {0, 2, -2});
  expectVec(child.node().position(), {0, 0, -2});
  parent.node().setLocalRotation(kIdentity);
  expectVec(grandchild.node().position(), {2, 2, 0});
  parent.node().setLocalScale(Vec3(1.0f));
  expectVec(grandchild.node().position(), {1, 1, 0});
}

// Poses are worked out when asked for and kept until something above moves. Whatever order the
// moves, reparentings and reads come in (a slot read only now and then under a player that moves
// every frame), every node answers as if its pose were composed afresh up the chain.
TEST_F(SceneTest, KeptPosesAnswerAsIfComposedAfresh) {
  // The fixed seed makes the same sequence come back on a repeated run, so a failing step can be
  // looked at again.
  std::mt19937 random(18);
  const auto pick = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const auto any = [&random] { return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random); };
  std::vector<Object*> nodes;
  for (int i = 0; i < 40; ++i) {
    Node* parent = nodes.empty() || i % 7 == 0 ? nullptr : &nodes[pick(nodes.size())]->node();
    nodes.push_back(&scene.createObject("n" + std::to_string(i), parent));
  }
  // Composes translation, rotation and scale up to the root from the local values, without using
  // the world pose getters being checked. It is a std::function because a lambda cannot call
  // itself by name.
  const std::function<Mat4(const Node&)> fresh = [&fresh](const Node& n) {
    const Mat4 local = glm::translate(Mat4(1.0f), n.localPosition()) *
                       glm::mat4_cast(n.localRotation()) * glm::scale(Mat4(1.0f), n.localScale());
    return n.parent() ? fresh(*n.parent()) * local : local;
  };
  for (int step = 0; step < 2000; ++step) {
    Node& n = nodes[pick(nodes.size())]->node();
    // Values 0 to 3 change the tree, 4 and 5 read a position, so on average two changes fall
    // between reads and a kept pose can go stale in several ways.
    switch (pick(6)) {
      case 0: n.setLocalPosition({any(), any(), any()}); break;
      case 1: n.setLocalEulerAngles({any() * 40.0f, any() * 40.0f, 0.0f}); break;
      // The factor lies between 0.6 and 1.4 and is the same on the three axes: it never reaches
      // zero, and turned children are not sheared, which a node's position, rotation and scale
      // could not hold.
      case 2: n.setLocalScale(Vec3(1.0f + any() * 0.2f)); break;
      // The chosen parent may be the node itself or one of its descendants. setParent refuses
      // those, which keeps the tree free of cycles; fresh would otherwise never return.
      case 3: n.setParent(pick(4) == 0 ? nullptr : &nodes[pick(nodes.size())]->node(), pick(2) == 0); break;
      default: {
        const Vec3 expected(fresh(n)[3]);
        const Vec3 actual = n.position();
        ASSERT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f * (1.0f + glm::length(expected)))
            << "step " << step << ", " << n.object().name();
      }
    }
  }
}

TEST_F(PoseTest, SettingTheWorldPoseOfAChild) {
  child.node().setPositionAndRotation({5, 6, 7}, eulerDegrees(0, 0, 90));
  expectVec(child.node().position(), {5, 6, 7});
  expectSameRotation(child.node().rotation(), eulerDegrees(0, 0, 90));
  // (4, 4, 4) away from the parent in world terms is (-2, 2, 2) in its turned, doubled frame.
  expectVec(child.node().localPosition(), {-2, 2, 2});
  // translate moves along the world axes. Along the child's own x, after its roll of 90 degrees
  // about z, the same call would have changed y.
  child.node().translate({1, 0, 0});
  expectVec(child.node().position(), {6, 6, 7});
}

TEST_F(PoseTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
  Object& other = scene.createObject("other");
  other.node().setLocalPosition({0, 10, 0});
  other.node().setLocalScale(Vec3(0.5f));
  const Vec3 worldBefore = child.node().position();
  const Quat rotationBefore = child.node().rotation();

  // The child stands at (1, 2, 1) with world scale 2. Under a parent at (0, 10, 0) with scale 0.5
  // that takes a local position of (2, -16, 2) and a local scale of 4.
  child.node().setParent(&other.node(), true);
  expectVec(child.node().position(), worldBefore);
  expectSameRotation(child.node().rotation(), rotationBefore);
  expectVec(child.node().worldScale(), Vec3(2.0f));
  // The new parent halves: the local offset and scale double.
  expectVec(child.node().localPosition(), (worldBefore - Vec3(0, 10, 0)) * 2.0f);
  expectVec(child.node().localScale(), Vec3(4.0f));

  // With false the local numbers carry over unchanged, so the child jumps in the world. Its world
  // scale becomes 2 * 4 = 8, which the next step keeps as the local scale of a root.
  child.node().setParent(&parent.node(), false);
  expectVec(child.node().localPosition(), (worldBefore - Vec3(0, 10, 0)) * 2.0f);
  expectVec(child.node().localScale(), Vec3(4.0f));

  child.node().setParent(nullptr, true);
  EXPECT_EQ(child.node().parent(), nullptr);
  EXPECT_EQ(scene.rootNodes().back(), &child.node());
  expectVec(child.node().localScale(), Vec3(8.0f));
  expectVec(child.node().localPosition(), child.node().position());
}

// Both calls would close a loop in the tree; they leave the parent a root. isChildOf counts
// through levels: the grandchild is a child of the parent although another node stands between.
TEST_F(PoseTest, ReparentingUnderItsOwnDescendantIsRefused) {
  Object& grandchild = scene.createObject("grandchild", &child.node());
  parent.node().setParent(&grandchild.node());
  parent.node().setParent(&parent.node());
  EXPECT_EQ(parent.node().parent(), nullptr);
  EXPECT_TRUE(grandchild.node().isChildOf(parent.node()));
  EXPECT_FALSE(parent.node().isChildOf(grandchild.node()));
}

TEST_F(SceneTest, SiblingOrder) {
  Object& root = scene.createObject("root");
  for (const char* name : {"a", "b", "c", "d"}) scene.createObject(name, &root.node());
  Node& r = root.node();
  EXPECT_EQ(childNames(r), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(r.child(2)->object().name(), "c");
  EXPECT_EQ(r.child(4), nullptr);
  EXPECT_EQ(r.child(-1), nullptr);

  struct Move {
    const char* who;
    int to;
    std::vector<std::string> order;
  };
  // The moves follow on from one another in the same tree. The index is the place the node has
  // afterwards: d going from 0 to 2 ends with a and b before it.
  const Move moves[] = {
      {"d", 0, {"d", "a", "b", "c"}},
      {"d", 2, {"a", "b", "d", "c"}},
      {"a", 99, {"b", "d", "c", "a"}},  // past the end: last
      {"c", -3, {"c", "b", "d", "a"}},  // before the start: first
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.who);
    Node& n = scene.find(std::string("root/") + m.who)->node();
    n.setSiblingIndex(m.to);
    EXPECT_EQ(childNames(r), m.order);
    EXPECT_EQ(n.siblingIndex(),
              static_cast<int>(std::find(m.order.begin(), m.order.end(), std::string(m.who)) -
                               m.order.begin()));
  }

  // Roots keep an order too; reparenting appends.
  Object& second = scene.createObject("second");
  EXPECT_EQ(second.node().siblingIndex(), 1);
  second.node().setSiblingIndex(0);
  EXPECT_EQ(scene.rootNodes().front(), &second.node());
  scene.find("root/b")->node().setParent(&second.node());
  scene.createObject("e", &second.node());
  EXPECT_EQ(childNames(second.node()), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(childNames(r), (std::vector<std::string>{"c", "d", "a"}));
}

TEST_F(SceneTest, FindByTagInHierarchyOrder) {
  // r1 ─ x* ─ y*     r2*     r3 (inactive) ─ z*
  //   └ w*
  Object& r1 = scene.createObject("r1");
  Object& x = scene.createObject("x", &r1.node());
  Object& y = scene.createObject("y", &x.node());
  Object& w = scene.createObject("w", &r1.node());
  Object& r2 = scene.createObject("r2");
  Object& r3 = scene.createObject("r3");
  Object& z = scene.createObject("z", &r3.node());
  for (Object* o : {&x, &y, &w, &r2, &z}) o->setTag("Coin");
  // z itself stays active, but it stands under an inactive object, which is enough to keep it out
  // of the tag search.
  r3.setActive(false);

  EXPECT_EQ(names(scene.findAllWithTag("Coin")), (std::vector<std::string>{"x", "y", "w", "r2"}));
  EXPECT_EQ(scene.findWithTag("Coin"), &x);
  EXPECT_TRUE(scene.findAllWithTag("Nothing").empty());
  EXPECT_EQ(scene.findWithTag("Nothing"), nullptr);
  EXPECT_EQ(scene.findWithTag("Untagged"), &r1);

  w.node().setSiblingIndex(0);
  r3.setActive(true);
  EXPECT_EQ(names(scene.findAllWithTag("Coin")),
            (std::vector<std::string>{"w", "x", "y", "r2", "z"}));
}

TEST_F(SceneTest, FindByPathOrUniqueName) {
  Object& player = scene.createObject("Player");
  Object& slots = scene.createObject("Slots", &player.node());
  Object& slot3 = scene.createObject("slot3", &slots.node());
  Object& enemy = scene.createObject("Enemy");
  // A second Slots, and below it a second slot1, make those bare names ambiguous. The search then
  // gives nullptr rather than the first match, and a path is needed.
  Object& enemySlots = scene.createObject("Slots", &enemy.node());
  scene.createObject("slot1", &slots.node());
  scene.createObject("slot1", &enemySlots.node());

  struct Case {
    const char* query;
    Object* expected;
  };
  const Case cases[] = {
      {"Player/Slots/slot3", &slot3},
      {"Enemy/Slots", &enemySlots},
      {"Player", &player},
      {"slot3", &slot3},   // a unique name anywhere
      {"Slots", nullptr},  // two carry it
      {"slot1", nullptr},
      {"Player/Nope", nullptr},
      {"Player/slot3", nullptr},  // not a path: slot3 is a grandchild
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(scene.find(c.query), c.expected);
  }
  EXPECT_EQ(scene.pathOf(slot3), "Player/Slots/slot3");
  EXPECT_EQ(scene.pathOf(enemy), "Enemy");
}

TEST_F(SceneTest, ForEachObjectVisitsInHierarchyOrderIncludingInactive) {
  Object& a = scene.createObject("a");
  scene.createObject("a1", &a.node()).setActive(false);
  scene.createObject("b");
  std::vector<std::string> seen;
  scene.forEachObject([&](Object& o) { seen.push_back(o.name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a1", "b"}));
}

// Looks for the doomed object during the frame it was asked to go.
struct Seeker : Component {
  // Runs inside the frame, before the pending destruction is carried out. The answers are kept in
  // fields because the test can look at them just after the frame has ended.
  void onLateStep() override {
    foundByName = object().scene().find("doomed") != nullptr;
    foundByTag = object().scene().findWithTag("Doomed") != nullptr;
  }
  bool foundByName = false;
  bool foundByTag = false;
};

struct Marker : Component {};

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Object& doomed = scene.createObject("doomed");
  doomed.setTag("Doomed");
  Object& kid = scene.createObject("kid", &doomed.node());
  Marker& marker = kid.addComponent<Marker>();
  Seeker& seeker = scene.createObject("seeker").addComponent<Seeker>();
  const ObjectRef doomedRef = &doomed;
  const ObjectRef kidRef = &kid;
  const Ref<Marker> markerRef = &marker;
  const ComponentRef untyped = &marker;

  scene.destroy(doomed);
  EXPECT_TRUE(doomedRef);
  loop.runFrame(kFrame);
  EXPECT_TRUE(seeker.foundByName);
  EXPECT_TRUE(seeker.foundByTag);
  // With the doomed object go its child and the child's component, and the handles to all three
  // turn to none though nobody reset them. The seeker is the one root left.
  EXPECT_FALSE(doomedRef);
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(markerRef);
  EXPECT_FALSE(untyped);
  EXPECT_EQ(doomedRef.get(), nullptr);
  EXPECT_EQ(markerRef.get(), nullptr);
  EXPECT_EQ(scene.find("doomed"), nullptr);
  EXPECT_EQ(scene.find("kid"), nullptr);
  EXPECT_EQ(scene.rootNodes().size(), 1u);
}

TEST_F(SceneTest, DelayedDestroyWaitsForItsFrame) {
  Object& o = scene.createObject("o");
  const ObjectRef ref = &o;
  scene.destroy(o, 0.5f);
  scene.destroy(o, 0.5f);  // asking twice is harmless
  // After 4 frames of 0.1 s the delay of 0.5 s has not run out; the fifth completes it. The two
  // frames at the end give a leftover second request the chance to show itself.
  runFrames(loop, 4, 0.1f);
  EXPECT_TRUE(ref);
  loop.runFrame(0.1f);
  EXPECT_FALSE(ref);
  runFrames(loop, 2, 0.1f);
}

TEST_F(SceneTest, DestroyingParentAndChildInOneFrame) {
  for (const bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst ? "child first" : "parent first");
    Object& parent = scene.createObject("p");
    Object& child = scene.createObject("c", &parent.node());
    const ObjectRef p = &parent, c = &child;
    // With the parent first, the child may already be gone when its own request comes up; with the
    // child first, the parent must no longer list it.
    if (childFirst) scene.destroy(child);
    scene.destroy(parent);
    if (!childFirst) scene.destroy(child);
    loop.runFrame(kFrame);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_TRUE(scene.rootNodes().empty());
  }
}

TEST_F(SceneTest, DestroyingAChildLeavesItsParentAndSiblings) {
  Object& parent = scene.createObject("p");
  Object& a = scene.createObject("a", &parent.node());
  scene.createObject("b", &parent.node());
  scene.destroyNow(a);
  EXPECT_EQ(childNames(parent.node()), (std::vector<std::string>{"b"}));
}

TEST_F(SceneTest, HandlesReadNoneAfterTheirSlotIsReused) {
  Object& first = scene.createObject("first");
  Marker& firstMarker = first.addComponent<Marker>();
  const ObjectRef oldObject = &first;
  const Ref<Marker> oldMarker = &firstMarker;
  scene.destroyNow(first);
  // The freed slots go to the next objects; the old handles must not see them.
  Object& second = scene.createObject("second");
  Marker& secondMarker = second.addComponent<Marker>();
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldMarker);
  EXPECT_EQ(ObjectRef(&second).get(), &second);
  EXPECT_EQ(Ref<Marker>(&secondMarker).get(), &secondMarker);
  // Equality goes by what the handles read as: an outdated handle differs from one to a living
  // object and equals an empty one.
  EXPECT_FALSE(oldObject == ObjectRef(&second));
  EXPECT_TRUE(ObjectRef() == ObjectRef(nullptr));
  EXPECT_TRUE(oldObject == ObjectRef());  // both read as none
  EXPECT_FALSE(ObjectRef(nullptr));
  EXPECT_FALSE(Ref<Marker>(nullptr));
}

TEST_F(SceneTest, ComponentLookupInChildren) {
  Object& root = scene.createObject("root");
  Object& a = scene.createObject("a", &root.node());
  Object& b = scene.createObject("b", &root.node());
  Object& a1 = scene.createObject("a1", &a.node());
  Marker& m1 = a1.addComponent<Marker>();
  Marker& m2 = b.addComponent<Marker>();
  EXPECT_EQ(root.getComponent<Marker>(), nullptr);
  // a1 lies deeper than b but is met first, because a's whole subtree is searched before b.
  EXPECT_EQ(root.getComponentInChildren<Marker>(), &m1);  // depth first
  std::vector<Marker*> all;
  root.getComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Marker*>{&m1, &m2}));
}

TEST_F(SceneTest, LayersAreClamped) {
  Object& o = scene.createObject("o");
  // Layers run from 0 to 31; a number outside goes to the nearer end, so 32 is kept as 31.
  const std::pair<int, int> cases[] = {{5, 5}, {-1, 0}, {31, 31}, {32, 31}};
  for (const auto& [given, kept] : cases) {
    o.setLayer(given);
    EXPECT_EQ(o.layer(), kept) << given;
  }
}

}  // namespace

// The road cut at scene load: which pieces each cutter collects, the fixed steps between its
// cuts, the cut pieces that take the old ones' places, and the loading cover that goes when the
// last cut is done.
#include <gtest/gtest.h>

#include "level/csg_cutter_manager.h"
#include "level/cutter_behavior.h"
#include "physics_support.h"
#include "platform/core/log.h"
#include "platform/geometry/object_subtraction.h"
#include "platform/physics/volume.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/routine_scheduler.h"

namespace {

using fizzrun::CSGCutterManager;
using fizzrun::CutterBehavior;
using platform::Object;
using platform::ObjectRef;
using platform::Vec3;

struct RoadCutting : fizzrun_test::PhysicsFixture {
  platform::Material roadLook, cutterLook, otherCutterLook;
  Object& cover = scene.createObject("Loading Cover");

  RoadCutting() { cover.setTag("HARD LOAD"); }

  // A drawn box seen by a trigger volume: road pieces and cutters both are.
  Object& drawnBox(const std::string& name, Vec3 at, Vec3 size, const platform::Material& look,
                   platform::Node* parent = nullptr) {
    Object& o = scene.createObject(name, parent);
    o.node().setPosition(at);
    o.node().setLocalScale(size);
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh = platform::PrimitiveShape::Box;
    r.setMaterial(0, look);
    o.addComponent<platform::BoxVolume>().isTrigger = true;
    return o;
  }
  Object& piece(const std::string& name, Vec3 at, Vec3 size = {5, 0.5f, 10},
                const std::string& tag = "roadgeo") {
    Object& o = drawnBox(name, at, size, roadLook);
    o.setTag(tag);
    return o;
  }
  CutterBehavior& cutter(const std::string& name, Vec3 at, Vec3 size,
                         const platform::Material& look, platform::Node* parent = nullptr) {
    return drawnBox(name, at, size, look, parent).addComponent<CutterBehavior>();
  }
  CSGCutterManager& manager() {
    return scene.createObject("CSGCutterManager").addComponent<CSGCutterManager>();
  }
  // The object now standing in the road under this name (cut pieces stand at the origin).
  Object* standing(const std::string& name) const {
    for (Object* o : scene.findAllWithTag("roadgeo"))
      if (o->name() == name && o->node().position().x < 9000) return o;
    return nullptr;
  }
  static int slots(const Object& o) {
    return static_cast<int>(o.getComponent<platform::MeshRenderer>()->materials.size());
  }
};

TEST_F(RoadCutting, ACutReplacesThePieceAndTheCoverGoesWhenTheCutIsDone) {
  Object& road = piece("Road 3", {0, -0.25f, -125});
  const ObjectRef old = &road;
  Object& notchPiece = scene.createObject("Fall Notch");
  CutterBehavior& notch =
      cutter("Cutter", {2.3f, -0.25f, -125}, {1.6f, 1.2f, 1.6f}, cutterLook, &notchPiece.node());
  manager();
  EXPECT_FALSE(notch.object().getComponent<platform::MeshRenderer>()->enabled);

  // Frame 1: the fixed step shows the cutter the road, and the cut follows at once.
  frame();
  EXPECT_FALSE(notch.isScanningForColliders);
  EXPECT_EQ(notch.node().parent(), nullptr);
  EXPECT_EQ(notch.node().position(), Vec3(2.3f, -0.25f, -125));
  EXPECT_FALSE(road.activeSelf());
  EXPECT_EQ(road.node().position(), Vec3(9999));
  Object* cut = standing("Road 3");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->node().position(), Vec3(0));
  EXPECT_EQ(slots(*cut), 2);  // the road's faces and the notch's walls
  ASSERT_NE(cut->getComponent<platform::KinematicBody>(), nullptr);
  EXPECT_TRUE(cut->getComponent<platform::KinematicBody>()->isKinematic);
  const auto* box = cut->getComponent<platform::BoxVolume>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->center, Vec3(0, -0.25f, -125));
  EXPECT_EQ(box->size, Vec3(5, 0.5f, 10));
  EXPECT_FALSE(notch.object().getComponent<platform::MeshRenderer>()->enabled);
  EXPECT_TRUE(cover.activeSelf());

  // Frame 2: the old piece goes after one more fixed step; frame 3: the cut ends after another,
  // and the cover goes.
  frame();
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_TRUE(cover.activeSelf());
  frame();
  EXPECT_FALSE(cover.activeSelf());
  EXPECT_TRUE(notchPiece.activeSelf());  // the cutter's old parent is left as it was
}

TEST_F(RoadCutting, ACutterCutsItsPiecesInTheOrderTheyEnteredWithFixedStepsBetween) {
  Object& first = piece("Road 2", {0, -0.25f, -135});
  Object& second = piece("Road 3", {0, -0.25f, -125});
  CutterBehavior& across = cutter("Cutter", {2.3f, -0.25f, -130}, {1.6f, 1.2f, 1.6f}, cutterLook);
  manager();

  frame();
  ASSERT_EQ(across.collidersToCut.size(), 2u);
  EXPECT_EQ(&across.collidersToCut[0]->object(), &first);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  frame();  // the first piece is destroyed
  EXPECT_TRUE(second.activeSelf());
  frame();  // then the second is cut
  EXPECT_FALSE(second.activeSelf());
  EXPECT_NE(standing("Road 3"), nullptr);
  frame();
  EXPECT_TRUE(cover.activeSelf());
  frame();
  EXPECT_FALSE(cover.activeSelf());
}

TEST_F(RoadCutting, ACutterThatMeetsNoRoadEndsWithoutWaiting) {
  Object& road = piece("Road 3", {0, -0.25f, -125});
  CutterBehavior& astray = cutter("Astray", {20, 0, -125}, {1, 1, 1}, cutterLook);
  cutter("Cutter", {2.3f, -0.25f, -125}, {1.6f, 1.2f, 1.6f}, otherCutterLook);
  manager();

  // The cutter that found nothing goes first, and the next one still cuts in the same frame.
  frame();
  EXPECT_TRUE(astray.collidersToCut.empty());
  EXPECT_FALSE(astray.isScanningForColliders);
  EXPECT_FALSE(road.activeSelf());
  frame();
  frame();
  EXPECT_FALSE(cover.activeSelf());
}

TEST_F(RoadCutting, OnlyRoadPiecesAreCut) {
  Object& rail = piece("Rail Right", {2.65f, 0.1f, -125}, {0.3f, 0.4f, 30}, "Untagged");
  Object& gate = piece("Gate", {2, 0.5f, -125}, {2, 2, 0.5f}, "Player");
  CutterBehavior& notch = cutter("Cutter", {2.3f, -0.25f, -125}, {1.6f, 1.2f, 1.6f}, cutterLook);
  manager();

  frame();
  EXPECT_TRUE(notch.collidersToCut.empty());
  for (int i = 0; i < 4; ++i) frame();
  for (Object* o : {&rail, &gate}) {
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->getComponent<platform::MeshRenderer>()->drawnMesh(),
              platform::primitiveMesh(platform::PrimitiveShape::Box));
  }
  EXPECT_FALSE(cover.activeSelf());
}

TEST_F(RoadCutting, ALaterCutterCutsThePieceAnEarlierOneMade) {
  Object& road = piece("Road 3", {0, -0.25f, -125});
  CutterBehavior& right = cutter("Right", {2.3f, -0.25f, -127}, {1.6f, 1.2f, 1.6f}, cutterLook);
  CutterBehavior& left = cutter("Left", {-2.3f, -0.25f, -123}, {1.6f, 1.2f, 1.6f}, otherCutterLook);
  manager();

  frame();  // the right cutter cuts while the left one still scans
  ASSERT_EQ(left.collidersToCut.size(), 1u);
  EXPECT_EQ(&left.collidersToCut[0]->object(), &road);
  Object* once = standing("Road 3");
  ASSERT_NE(once, nullptr);

  // In the fixed step the old piece leaves the left cutter's volume and the new one enters it.
  frame();
  ASSERT_EQ(left.collidersToCut.size(), 1u);
  EXPECT_EQ(&left.collidersToCut[0]->object(), once);
  EXPECT_TRUE(left.isScanningForColliders);
  frame();  // the right cutter's cut ends; the left one cuts the cut piece
  EXPECT_FALSE(left.isScanningForColliders);
  EXPECT_FALSE(once->activeSelf());
  Object* twice = standing("Road 3");
  ASSERT_NE(twice, nullptr);
  EXPECT_NE(twice, once);
  EXPECT_EQ(slots(*twice), 3);  // the road, and the walls of both notches
  EXPECT_EQ(right.collidersToCut.size(), 1u);
  frame();
  frame();
  EXPECT_FALSE(cover.activeSelf());
}

// Every cut waits behind the cover, so a piece takes at most kMostCutsPerPiece cutters; each one
// past them leaves it as it is and says so in one line.
TEST_F(RoadCutting, CuttersPastTheMostAPieceTakesLeaveItAndSaySo) {
  piece("Road 3", {0, -0.25f, -125});
  constexpr int kPast = 2;
  for (int i = 0; i < CutterBehavior::kMostCutsPerPiece + kPast; ++i) {
    // Slivers of the right edge, side by side along the piece.
    const float z = -129.9f + 0.06f * static_cast<float>(i);
    cutter("Cutter " + std::to_string(i), {2.5f, -0.25f, z}, {0.2f, 1, 0.03f}, cutterLook);
  }
  manager();
  platform::log::setEcho(false);
  platform::log::takeRecent();
  for (int i = 0; i < 4 * (CutterBehavior::kMostCutsPerPiece + kPast) && cover.activeSelf(); ++i)
    frame();
  platform::log::setEcho(true);
  EXPECT_FALSE(cover.activeSelf());
  std::vector<std::string> errors;
  for (const auto& line : platform::log::takeRecent())
    if (line.isError()) errors.push_back(line.text);
  ASSERT_EQ(errors.size(), static_cast<std::size_t>(kPast));
  EXPECT_EQ(errors[0],
            "CutterBehavior: road piece 'Road 3' is cut by more than 128 cutters; cutter "
            "'Cutter 128' leaves it as it is");
  const Object* cut = standing("Road 3");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(platform::cutsOf(*cut), CutterBehavior::kMostCutsPerPiece);
}

TEST_F(RoadCutting, APieceGoneOutOfTheCuttersHearingIsNoneInItsSnapshot) {
  Object& road = piece("Road 3", {0, -0.25f, -125});
  CutterBehavior& notch = cutter("Cutter", {2.3f, -0.25f, -125}, {1.6f, 1.2f, 1.6f}, cutterLook);
  frame();
  ASSERT_EQ(notch.collidersToCut.size(), 1u);
  // While the cutter's object is inactive it hears no exit.
  notch.object().setActive(false);
  scene.destroyNow(road);
  notch.object().setActive(true);
  ASSERT_EQ(notch.collidersToCut.size(), 1u);
  EXPECT_FALSE(notch.collidersToCut[0]);

  // A none entry costs one fixed step and cuts nothing.
  const platform::RoutineHandle cut = notch.startRoutine("CutColliders", notch.CutColliders());
  EXPECT_TRUE(loop.routines().isRunning(cut));
  frame();
  EXPECT_FALSE(loop.routines().isRunning(cut));
  EXPECT_TRUE(scene.findAllWithTag("roadgeo").empty());
}

TEST_F(RoadCutting, WithoutCuttersTheCoverGoesAfterTheFirstFixedStep) {
  piece("Road 3", {0, -0.25f, -125});
  manager();
  EXPECT_TRUE(cover.activeSelf());
  frame();
  EXPECT_FALSE(cover.activeSelf());
}

}  // namespace

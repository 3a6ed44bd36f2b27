// The level template's authoring work: the gate step of the reachable-ball count (in 64 bits,
// held within 32), which pieces count and in which order, the even spacing along z, and the side
// placement rule of hazards and pickups.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "level/level_behvaior.h"
#include "level/pickup_behavior.h"
#include "level/side_placement.h"
#include "loop_support.h"
#include "platform/scene/node.h"

namespace fizzrun_test {
namespace {

using fizzrun::LevelBehvaior;
using fizzrun::PickupBehavior;
using Mode = fizzrun::PickupBehavior::PartMode;
using platform::Vec3;

// The two 32-bit ends serve both as inputs and as expected results: a count that would pass one of
// them must come back equal to it, never wrapped round to the other sign.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// One side of a gate, kept as a plain aggregate so that the tables and calls below can write it as
// {Mode::Add, 5}.
struct Panel {
  Mode mode;
  std::int32_t number;
};

// One row of the gate-step table. The count goes in, after is what the same variable must hold
// when the call returns, and held is the expected return value.
struct GateStep {
  const char* what;
  std::int32_t count;
  Panel left, right;
  std::int32_t after;
  bool held;  // went past a 32-bit limit
};

class LevelLayoutTest : public ::testing::Test {
 protected:
  platform::Scene& scene() { return loop.scene(); }

  // The default start lies at z -140, short of the pieces the tests place from -120 upwards, so a
  // larger z there also means a larger distance and the pieces count in the order they are
  // written. A test that needs another order passes its own start.
  LevelBehvaior& makeLevel(Vec3 start = Vec3(0.0f, 0.0f, -140.0f)) {
    platform::Object& root = scene().createObject("Level");
    LevelBehvaior& level = root.addComponent<LevelBehvaior>();
    platform::Object& marker = scene().createObject("Start", &root.node());
    marker.node().setPosition(start);
    level.playerStart = &marker;
    return level;
  }
  // The start marker is the root's first child here; it carries no gate and counts nothing.
  platform::Object& addPiece(platform::Node& parent, const std::string& name, Vec3 at) {
    // The position is set in world space after parenting, so a piece inside a holder is placed by
    // the same coordinates as one directly under the root.
    platform::Object& piece = scene().createObject(name, &parent);
    piece.node().setPosition(at);
    return piece;
  }
  // The gate is returned because the gate-step test hands it straight to GetBiggestScoreFromPair;
  // the level tests ignore it and let the level find the gate through its children.
  PickupBehavior& addGate(platform::Object& on, Panel left, Panel right) {
    PickupBehavior& gate = on.addComponent<PickupBehavior>();
    gate.leftPanelMode = left.mode;
    gate.leftPanelNumber = left.number;
    gate.rightPanelMode = right.mode;
    gate.rightPanelNumber = right.number;
    return gate;
  }

  platform::FrameLoop loop;
};

// Both panels are applied to the same starting count and the larger result wins. Case C: Add -10
// gives 8, while Multiply 0 leaves 18, so 18 stays. Case D: 18 / 4 truncates to 4, while Multiply
// -3 gives 18 - 3 = 15. From -5, Add -5 gives -10 and Divide 2 truncates to -2, the larger. The
// limits apply to the result: 100000 x 100000 is 10^10, which needs 64 bits before it is held at
// kMax.
TEST_F(LevelLayoutTest, TheGateStepTakesTheBetterPanelUnboundedButHeldWithin32Bits) {
  const GateStep cases[] = {
      // The worked example, gate by gate: A, B, C, D give 6, 18, 18, 15.
      {"A: Add 5 beats Multiply 2", 1, {Mode::Add, 5}, {Mode::Multiply, 2}, 6, false},
      {"B: Multiply 3 beats Divide 2", 6, {Mode::Multiply, 3}, {Mode::Divide, 2}, 18, false},
      {"C: a zero panel keeps the count", 18, {Mode::Add, -10}, {Mode::Multiply, 0}, 18, false},
      {"D: 18 / 4 truncates; -3 subtracts though it multiplies",
       18,
       {Mode::Divide, 4},
       {Mode::Multiply, -3},
       15,
       false},
      {"Divide 7 from 20", 20, {Mode::Divide, 7}, {Mode::Divide, 7}, 2, false},
      {"Divide 7 from 3: no lower bound", 3, {Mode::Divide, 7}, {Mode::Divide, 7}, 0, false},
      {"no upper bound of 1000", 700, {Mode::Multiply, 2}, {Mode::Add, 1}, 1400, false},
      {"equal panels", 4, {Mode::Add, 4}, {Mode::Multiply, 2}, 8, false},
      {"negative counts go on down", -5, {Mode::Add, -5}, {Mode::Divide, 2}, -2, false},
      {"a product past 2^31 - 1 is held there",
       100000,
       {Mode::Multiply, 100000},
       {Mode::Add, 1},
       kMax,
       true},
      {"the largest panel on the largest count",
       kMax,
       {Mode::Multiply, kMax},
       {Mode::Add, kMax},
       kMax,
       true},
      {"a sum past the limit", kMax, {Mode::Add, 1}, {Mode::Add, 1}, kMax, true},
      {"a negative count times nothing past the lower limit",
       kMin,
       {Mode::Add, -1},
       {Mode::Multiply, -1},
       kMin,
       true},
      {"just at the limit is no hold", kMax - 1, {Mode::Add, 1}, {Mode::Divide, 1}, kMax, false},
  };
  for (const GateStep& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Object& o = scene().createObject("Gate");
    const PickupBehavior& gate = addGate(o, c.left, c.right);
    // The call overwrites its count argument, so it works on a copy and the table row stays as
    // written.
    std::int32_t count = c.count;
    // True means the result had to be cut to a limit, not merely that it equals one: kMax - 1 plus
    // 1 lands exactly on kMax and must give false.
    EXPECT_EQ(LevelBehvaior::GetBiggestScoreFromPair(count, gate), c.held);
    EXPECT_EQ(count, c.after);
  }
}

// The count starts at 1 and runs 1 + 5 = 6, 6 x 3 = 18, 18 kept by the zero panel, then 18 - 3 =
// 15. The hammer between A and B has neither a gate nor children, so it must leave the 6 alone.
TEST_F(LevelLayoutTest, TheWorkedExampleCountsFifteen) {
  LevelBehvaior& level = makeLevel();
  platform::Node& root = level.node();
  addGate(addPiece(root, "A", Vec3(0, 0, -100)), {Mode::Add, 5}, {Mode::Multiply, 2});
  addPiece(root, "Hammer", Vec3(0, 0, -90));
  addGate(addPiece(root, "B", Vec3(0, 0, -80)), {Mode::Multiply, 3}, {Mode::Divide, 2});
  addGate(addPiece(root, "C", Vec3(0, 0, -70)), {Mode::Add, -10}, {Mode::Multiply, 0});
  addGate(addPiece(root, "D", Vec3(0, 0, -60)), {Mode::Divide, 4}, {Mode::Multiply, -3});
  EXPECT_FALSE(level.CalcmaxPossibleBalls());
  EXPECT_EQ(level.maxPossibleBalls, 15);
}

// The same level is counted again after each addition, and the totals 1, 2, 5 and 5 also show that
// each count starts afresh from one ball instead of building on the last result.
TEST_F(LevelLayoutTest, OnlyAPieceThatIsAGateOrHoldsOneOfExactlyTwoChildrenCounts) {
  LevelBehvaior& level = makeLevel();
  platform::Node& root = level.node();
  // No gates at all: the one ball the player starts with.
  addPiece(root, "Hammer", Vec3(0, 0, -120));
  level.CalcmaxPossibleBalls();
  EXPECT_EQ(level.maxPossibleBalls, 1);

  // Two children, both gates: only the first counts (x2, not +100).
  platform::Object& pair = addPiece(root, "Pair", Vec3(0, 0, -110));
  // Add 0 on the right gives back the unchanged count, so the left panel decides the step.
  // Counting both gates of the pair would give 1 x 2 + 100 = 102.
  addGate(addPiece(pair.node(), "First", Vec3(0, 0, -110)), {Mode::Multiply, 2}, {Mode::Add, 0});
  addGate(addPiece(pair.node(), "Second", Vec3(0, 0, -110)), {Mode::Add, 100}, {Mode::Add, 0});
  level.CalcmaxPossibleBalls();
  EXPECT_EQ(level.maxPossibleBalls, 2);

  // Two children, the second a gate: it counts (+3).
  platform::Object& second = addPiece(root, "Second Only", Vec3(0, 0, -100));
  addPiece(second.node(), "Wall", Vec3(0, 0, -100));
  addGate(addPiece(second.node(), "Gate", Vec3(0, 0, -100)), {Mode::Add, 3}, {Mode::Add, 0});
  level.CalcmaxPossibleBalls();
  EXPECT_EQ(level.maxPossibleBalls, 5);

  // Three children, one a gate; and a gate nested two deep: neither counts.
  platform::Object& three = addPiece(root, "Three", Vec3(0, 0, -90));
  addPiece(three.node(), "a", Vec3(0, 0, -90));
  addPiece(three.node(), "b", Vec3(0, 0, -90));
  addGate(addPiece(three.node(), "c", Vec3(0, 0, -90)), {Mode::Multiply, 10}, {Mode::Add, 0});
  // This piece has exactly two children, so its child count cannot be why it is skipped: neither
  // child is itself a gate, and the search must not go down into Holder. Counting its x10 would
  // turn 5 into 50.
  platform::Object& deep = addPiece(root, "Deep", Vec3(0, 0, -80));
  platform::Object& holder = addPiece(deep.node(), "Holder", Vec3(0, 0, -80));
  addPiece(deep.node(), "Other", Vec3(0, 0, -80));
  addGate(addPiece(holder.node(), "Gate", Vec3(0, 0, -80)), {Mode::Multiply, 10}, {Mode::Add, 0});
  level.CalcmaxPossibleBalls();
  EXPECT_EQ(level.maxPossibleBalls, 5);
}

TEST_F(LevelLayoutTest, GatesCountInOrderOfDistanceFromTheStartThenInChildOrder) {
  LevelBehvaior& level = makeLevel(Vec3(0, 0, 0));
  platform::Node& root = level.node();
  // Child order is x2 then +3; by distance +3 (5 away) comes first: (1 + 3) x 2 = 8.
  addGate(addPiece(root, "Far", Vec3(0, 0, 20)), {Mode::Multiply, 2}, {Mode::Add, 0});
  // A negative z still gives a positive distance, 5 against 20 for the other gate. Taking them in
  // child order would give 1 x 2 + 3 = 5 instead of 8.
  addGate(addPiece(root, "Behind", Vec3(0, 0, -5)), {Mode::Add, 3}, {Mode::Add, 0});
  level.CalcmaxPossibleBalls();
  EXPECT_EQ(level.maxPossibleBalls, 8);

  // Two gates equally far, one to the side: child order decides, x10 then +1 = 81 (not 88).
  LevelBehvaior& tie = makeLevel(Vec3(0, 0, 0));
  // The distance is the root of 3 x 3 + 4 x 4 = 25, so this gate is exactly 5 from the start, the
  // same as the next one.
  addGate(addPiece(tie.node(), "Side", Vec3(3, 0, 4)), {Mode::Multiply, 10}, {Mode::Add, 0});
  addGate(addPiece(tie.node(), "Ahead", Vec3(0, 0, 5)), {Mode::Add, 1}, {Mode::Add, 0});
  addGate(addPiece(tie.node(), "Last", Vec3(0, 0, 9)), {Mode::Multiply, 8}, {Mode::Add, 0});
  tie.CalcmaxPossibleBalls();
  // In child order the count runs 10, 11, 88. If the tie went the other way it would be (1 + 1) x
  // 10 x 8 = 160, so the total tells the two orders apart.
  EXPECT_EQ(tie.maxPossibleBalls, (10 + 1) * 8);
}

TEST_F(LevelLayoutTest, ACountPastTheLimitIsHeldThereAndSaidSo) {
  LevelBehvaior& level = makeLevel();
  for (int i = 0; i < 4; ++i)
    addGate(addPiece(level.node(), "x1000", Vec3(0, 0, -100.0f + 10.0f * static_cast<float>(i))),
            {Mode::Multiply, 1000}, {Mode::Add, 1});
  // Three gates bring the count to 10^9, which still fits in 32 bits; the fourth would make it
  // 10^12. One held step is enough for the whole count to report true.
  EXPECT_TRUE(level.CalcmaxPossibleBalls());
  EXPECT_EQ(level.maxPossibleBalls, kMax);
}

// The last child goes to z 31 and each one before it stands one spacing nearer to the start of the
// row. With three children 10 apart that is 31 - 20 = 11, then 21, then 31. This level is built
// without makeLevel, so no start marker joins the row of children.
TEST_F(LevelLayoutTest, LayoutSpacesTheChildrenBackFromZ31KeepingXAndY) {
  platform::Object& root = scene().createObject("Level");
  root.node().setPosition(Vec3(0, 0, -140));  // the level's root may stand anywhere
  LevelBehvaior& level = root.addComponent<LevelBehvaior>();
  level.spacingAmount = 10.0f;
  platform::Object& only = addPiece(root.node(), "Only", Vec3(1, 2, -500));
  level.LayoutTheLevel();
  EXPECT_EQ(only.node().position(), Vec3(1, 2, 31));

  platform::Object& second = addPiece(root.node(), "Second", Vec3(-1.5f, 0.5f, 77));
  platform::Object& third = addPiece(root.node(), "Third", Vec3(0, 0, 3));
  // Adding children shifts the earlier ones: Only moves from 31 to 11, because places are worked
  // out from the end of the list, and the z values given to the pieces beforehand play no part.
  level.LayoutTheLevel();
  EXPECT_EQ(only.node().position(), Vec3(1, 2, 11));
  EXPECT_EQ(second.node().position(), Vec3(-1.5f, 0.5f, 21));
  EXPECT_EQ(third.node().position(), Vec3(0, 0, 31));
  EXPECT_EQ(level.maxPossibleBalls, 1) << "the layout counts too";
}

TEST_F(LevelLayoutTest, SidePlacementSetsLocalXToTheOffsetOnTheChosenSide) {
  using Side = fizzrun::GameDataTypes::LevelPiecePosition;
  platform::Object& parent = scene().createObject("Piece Holder");
  parent.node().setPosition(Vec3(5, 0, 10));
  platform::Object& piece = scene().createObject("Hammer", &parent.node());
  piece.node().setLocalPosition(Vec3(0.3f, 0.7f, 2));
  // The offset replaces the old local x of 0.3 and is not added to it, which would give -1.26.
  // Height and z must come through untouched, and the second call must not depend on the side
  // chosen by the first.
  fizzrun::PlacePos(piece.node(), Side::Left, 1.56f);
  EXPECT_EQ(piece.node().localPosition(), Vec3(-1.56f, 0.7f, 2));
  fizzrun::PlacePos(piece.node(), Side::Right, 1.56f);
  EXPECT_EQ(piece.node().localPosition(), Vec3(1.56f, 0.7f, 2));
  // The parent stands at (5, 0, 10), so a local (1.56, 0.7, 2) is (6.56, 0.7, 12) in the world.
  // Writing the offset as a world x would leave the piece at 1.56 here.
  EXPECT_EQ(piece.node().position(), Vec3(6.56f, 0.7f, 12)) << "local, not world, x";
}

}  // namespace
}  // namespace fizzrun_test

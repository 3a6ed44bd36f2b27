// What the interface hands the renderer: pieces in hierarchy order, batched by picture, and the
// geometry of filled images.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/ui_painter.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::UiTest;

namespace {

// Colours serve as labels: each piece gets its own, and the draw order is read back from the
// vertices.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// The colour of each piece (two triangles or one fan) in draw order, by its first vertex.
std::vector<Color> pieceColors(const UiDrawList& list) {
  // Equal neighbours are merged, so the two triangles of a panel give one entry. Two adjacent
  // pieces of the same colour would also give one, so tests must colour neighbours differently.
  std::vector<Color> colors;
  for (const UiBatch& b : list.batches)
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 3) {
      // Indices point into the vertex list shared by all batches, not into a part of it that
      // belongs to the batch.
      const Color c = list.vertices[list.indices[i]].color;
      if (colors.empty() || colors.back() != c) colors.push_back(c);
    }
  return colors;
}

// Adds up the triangles, each as half the cross product of two edges: (0,0), (4,0), (0,2) gives 4.
// The absolute value makes the winding irrelevant, and triangles that overlap count twice, so an
// overlap shows as too much area.
float area(const UiDrawList& list) {
  float sum = 0.0f;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const Vec2 a = list.vertices[list.indices[i]].position;
    const Vec2 b = list.vertices[list.indices[i + 1]].position;
    const Vec2 c = list.vertices[list.indices[i + 2]].position;
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

// Starts inside out, so the first vertex sets both corners. An empty list returns that inverted
// rect, so callers must deal with empty lists first.
Rect bounds(const UiDrawList& list) {
  Rect r{Vec2(1e9f), Vec2(-1e9f)};
  for (const UiVertex& v : list.vertices) {
    r.min = glm::min(r.min, v.position);
    r.max = glm::max(r.max, v.position);
  }
  return r;
}

// Only the address matters to these tests: they tell pictures apart by pointer, never by content.
Picture tinyPicture() {
  Picture p;
  p.resize(2, 2);
  return p;
}

}  // namespace

TEST_F(UiTest, PiecesAreDrawnInHierarchyOrderWorldLabelsFirst) {
  Object& canvas = screenCanvas();
  auto& parent = element<Panel>(canvas, "Parent", {});
  parent.color = kRed;
  auto& child = element<Panel>(parent.object(), "Child", {});
  child.color = kGreen;
  auto& sibling = element<Panel>(canvas, "Sibling", {});
  sibling.color = kBlue;

  // A world label made after the screen canvas still draws beneath it.
  scene().createObject("Camera").addComponent<Camera>();
  Object& label = scene().createObject("Label");
  label.addComponent<Canvas>().mode = CanvasMode::World;
  // The label has to lie in front of the camera, or it would not be placed and white would be
  // missing from the list.
  label.node().setPosition({0, 0, 10});
  label.node().setLocalScale(Vec3(0.01f));
  element<Panel>(label, "Label back", {}).color = kWhite;
  frame();
  EXPECT_EQ(pieceColors(drawn()), (std::vector<Color>{kWhite, kRed, kGreen, kBlue}));

  // Among screen canvases the sort order decides, then the order they were made in.
  Object& overlay = screenCanvas("Overlay");
  element<Panel>(overlay, "Over", {}).color = kGreen;
  frame();
  // The last green is the overlay's panel. Blue stands between it and the child's green, so
  // pieceColors keeps them apart.
  EXPECT_EQ(pieceColors(drawn()), (std::vector<Color>{kWhite, kRed, kGreen, kBlue, kGreen}));
  // Moves the overlay beneath the first canvas, though it was made later. The world label still
  // comes first, as sort order is compared among screen canvases only.
  overlay.getComponent<Canvas>()->sortOrder = -1;
  frame();
  EXPECT_EQ(pieceColors(drawn()), (std::vector<Color>{kWhite, kGreen, kRed, kGreen, kBlue}));
}

TEST_F(UiTest, NeighboursOfOnePictureShareABatch) {
  const Picture a = tinyPicture(), b = tinyPicture();
  Object& canvas = screenCanvas();
  for (const Picture* p : {&a, &a, &b, &a})
    element<Image>(canvas, "Image", {}).picture = AssetRef<Picture>(p);
  element<Panel>(canvas, "Plain", {});
  frame();
  // Five elements give four batches: only the first two images are neighbours with the same
  // picture. The last image cannot join them, because it has to be drawn after the one with
  // picture b.
  ASSERT_EQ(drawn().batches.size(), 4u);
  EXPECT_EQ(drawn().batches[0].picture, &a);
  // Two images of two triangles each, at three indices a triangle.
  EXPECT_EQ(drawn().batches[0].indexCount, 12u);
  EXPECT_EQ(drawn().batches[1].picture, &b);
  EXPECT_EQ(drawn().batches[2].picture, &a);
  EXPECT_EQ(drawn().batches[3].picture, nullptr);
  // The four images before the panel use 4 x 6 indices.
  EXPECT_EQ(drawn().batches[3].firstIndex, 24u);
  EXPECT_LT(drawn().batches[3].clip.z, 0) << "nothing is clipped";
}

TEST_F(UiTest, AButtonDrawsTheLookOfItsState) {
  const Picture normal = tinyPicture(), pressed = tinyPicture();
  Object& canvas = screenCanvas();
  auto& button = element<Button>(canvas, "Button", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
  // No picture is set for the disabled state, while each state has its own colour, so the fallback
  // of the picture and the change of tint are checked separately.
  button.normalPicture = AssetRef<Picture>(&normal);
  button.pressedPicture = AssetRef<Picture>(&pressed);
  button.pressedColor = kRed;
  button.disabledColor = kBlue;
  frame();
  EXPECT_EQ(drawn().batches.at(0).picture, &normal);
  EXPECT_EQ(drawn().vertices.at(0).color, kWhite);
  press({50, 50});
  EXPECT_EQ(drawn().batches.at(0).picture, &pressed);
  EXPECT_EQ(drawn().vertices.at(0).color, kRed);
  release();
  button.interactable = false;
  frame();
  EXPECT_EQ(drawn().batches.at(0).picture, &normal) << "no disabled picture: the normal one";
  EXPECT_EQ(drawn().vertices.at(0).color, kBlue);
}

// Filled images over a 200 x 100 rect at (100, 100).
struct FillCase {
  // Also the source of the test's name, so no two cases may have the same letters and digits.
  const char* what;
  ImageFill fill;
  Rect bounds;      // of the drawn part
  float areaShare;  // of the whole rect
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FillCase. It makes
// failures show the description instead of raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

class UiFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(UiFill, CoversThePartItShould) {
  const FillCase& c = GetParam();
  UiDrawList list;
  UiPainter painter(list);
  const Rect rect = Rect::fromPositionSize({100, 100}, {200, 100});
  paintFilled(painter, rect, kWhite, nullptr, c.fill);
  // Nothing drawn means no bounds to compare, so empty cases end here.
  if (c.areaShare == 0.0f) {
    EXPECT_TRUE(list.vertices.empty());
    return;
  }
  // Area and bounds are both needed: the radial quarter and eighth from the top share their bounds
  // and differ only in area, 5000 against 2500.
  EXPECT_NEAR(area(list), c.areaShare * 200.0f * 100.0f, 1e-1f);
  const Rect b = bounds(list);
  EXPECT_NEAR(b.min.x, c.bounds.min.x, 1e-3f);
  EXPECT_NEAR(b.min.y, c.bounds.min.y, 1e-3f);
  EXPECT_NEAR(b.max.x, c.bounds.max.x, 1e-3f);
  EXPECT_NEAR(b.max.y, c.bounds.max.y, 1e-3f);
  // The picture follows the part shown: uv is where a vertex lies in the rect.
  for (const UiVertex& v : list.vertices) {
    // The picture is cropped, not squeezed: filled 0.3 from the left, the right edge lies at x 160
    // and has uv 0.3.
    EXPECT_NEAR(v.uv.x, (v.position.x - 100.0f) / 200.0f, 1e-4f);
    EXPECT_NEAR(v.uv.y, (v.position.y - 100.0f) / 100.0f, 1e-4f);
  }
}

// Y points up, so 0.4 from the top covers y 160 to 200. The whole fill ignores its amount of 0.3,
// and amounts outside 0 to 1 act as the nearer end: 3 draws everything, -1 nothing.
INSTANTIATE_TEST_SUITE_P(
    Images, UiFill,
    ::testing::Values(
        FillCase{"whole",
                 {FillMethod::Whole, FillOrigin::Left, 0.3f, true},
                 {{100, 100}, {300, 200}},
                 1.0f},
        FillCase{"horizontal from the left",
                 {FillMethod::Horizontal, FillOrigin::Left, 0.3f, true},
                 {{100, 100}, {160, 200}},
                 0.3f},
        FillCase{"horizontal from the right",
                 {FillMethod::Horizontal, FillOrigin::Right, 0.25f, true},
                 {{250, 100}, {300, 200}},
                 0.25f},
        FillCase{"vertical from the top",
                 {FillMethod::Vertical, FillOrigin::Top, 0.4f, true},
                 {{100, 160}, {300, 200}},
                 0.4f},
        FillCase{"radial quarter from the top, clockwise",
                 {FillMethod::Radial, FillOrigin::Top, 0.25f, true},
                 {{200, 150}, {300, 200}},
                 0.25f},
        FillCase{"radial eighth from the top, clockwise",
                 {FillMethod::Radial, FillOrigin::Top, 0.125f, true},
                 {{200, 150}, {300, 200}},
                 0.125f},
        FillCase{"radial half from the left, anticlockwise",
                 {FillMethod::Radial, FillOrigin::Left, 0.5f, false},
                 {{100, 100}, {300, 150}},
                 0.5f},
        FillCase{"radial three eighths from the bottom, clockwise",
                 {FillMethod::Radial, FillOrigin::Bottom, 0.375f, true},
                 {{100, 100}, {200, 200}},
                 0.375f},
        FillCase{"radial whole",
                 {FillMethod::Radial, FillOrigin::Right, 1.0f, true},
                 {{100, 100}, {300, 200}},
                 1.0f},
        FillCase{"radial over full is whole",
                 {FillMethod::Radial, FillOrigin::Top, 3.0f, false},
                 {{100, 100}, {300, 200}},
                 1.0f},
        FillCase{"empty", {FillMethod::Radial, FillOrigin::Top, 0.0f, true}, {}, 0.0f},
        FillCase{
            "empty horizontal", {FillMethod::Horizontal, FillOrigin::Left, -1.0f, true}, {}, 0.0f}),
    [](const ::testing::TestParamInfo<FillCase>& info) {
      // Test names may not contain spaces or commas, so only letters and digits are kept: "radial
      // whole" becomes "radialwhole". The cast is there because isalnum is undefined for negative
      // char values.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// A radial fill that stops between corners ends on the ray of its angle, taken in the picture's
// square: from the top, clockwise, a tenth of a turn ends 36 degrees right of straight up.
TEST(UiRadialFill, EndsOnTheRayOfItsAngle) {
  UiDrawList list;
  UiPainter painter(list);
  // On a square rect, angles in the picture and in pixels are the same, so the end can be measured
  // directly.
  paintFilled(painter, Rect::fromPositionSize({0, 0}, {100, 100}), kWhite, nullptr,
              {FillMethod::Radial, FillOrigin::Top, 0.1f, true});
  ASSERT_EQ(list.vertices.size(), 3u) << "the centre, the start and the end: no corner passed";
  // Taken from the centre of the rect, where the fan begins.
  const Vec2 end = list.vertices.back().position - Vec2(50, 50);
  // 36 degrees is short of the corner at 45, so the end is still on the top edge, 50 above the
  // centre and about 36.3 to the right.
  EXPECT_NEAR(end.y, 50.0f, 1e-3f);
  // With x passed first, atan2 measures clockwise from straight up instead of anticlockwise from
  // the right.
  EXPECT_NEAR(std::atan2(end.x, end.y), 0.1f * 2.0f * kPi, 1e-4f);
}

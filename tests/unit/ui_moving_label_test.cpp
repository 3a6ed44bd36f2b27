// What the interface keeps from pass to pass for labels that move every frame, and for trees
// built again and again, answers exactly as working it out afresh would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::CallCounter;
using fizzrun_test::UiTest;

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// 4 log2(ppu) rounds up from here: the value right at a step's edge.
float stepEdge(int step) { return std::exp2((static_cast<float>(step) + 0.5f) / 4.0f); }

TEST(WorldGlyphStep, AnswersAsTheLogarithmDoesAlongEveryWalk) {
  struct Walk {
    const char* what;
    std::vector<float> ppu;
  };
  std::vector<Walk> walks;
  {
    Walk nearing{"a label nearing slowly over six octaves", {}};
    for (float p = 0.05f; p < 3.2f; p *= 1.0007f) nearing.ppu.push_back(p);
    walks.push_back(nearing);
    Walk leaving{"the same label going away", {nearing.ppu.rbegin(), nearing.ppu.rend()}};
    walks.push_back(leaving);
  }
  {
    // Each float around a step's edge in turn, and back and forth across it.
    Walk edges{"a label hovering on the edges of steps", {}};
    for (int step = -12; step <= 12; ++step) {
      float p = stepEdge(step);
      for (int k = 0; k < 40; ++k) p = std::nextafter(p, 0.0f);
      for (int k = 0; k < 80; ++k, p = std::nextafter(p, 100.0f)) edges.ppu.push_back(p);
      for (int k = 0; k < 20; ++k)
        edges.ppu.push_back(stepEdge(step) * (k % 2 ? 1.0001f : 0.9999f));
    }
    walks.push_back(edges);
  }
  {
    // Below the normal floats the steps' bounds cannot be told finely enough to keep.
    Walk tiny{"a label far beyond the far clip, in the subnormal floats", {}};
    for (int k = 1; k <= 64; ++k) tiny.ppu.push_back(std::numeric_limits<float>::denorm_min() * k);
    for (int k = 64; k >= 1; --k) tiny.ppu.push_back(std::numeric_limits<float>::denorm_min() * k);
    walks.push_back(tiny);
  }
  walks.push_back({"jumps back and forth", {1.0f, 40.0f, 1.01f, 0.002f, 1.02f, 39.0f, 1.0f}});
  walks.push_back({"the ends of the floats",
                   {1.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min(), 0.0f,
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f, 1.0f}});
  for (const Walk& walk : walks) {
    WorldGlyphStep kept;
    for (std::size_t i = 0; i < walk.ppu.size(); ++i) {
      const float p = walk.ppu[i];
      const float fresh = worldGlyphPixelsPerUnit(p);
      const float answer = kept.sizeFor(p);
      if (std::isnan(fresh) && std::isnan(answer)) continue;
      ASSERT_TRUE(sameBits(answer, fresh))
          << walk.what << ", at " << i << ": ppu " << p << " gave " << answer << ", not " << fresh;
    }
  }
}

struct MovingLabel : UiTest {};

// A label the camera nears through many frames (so its glyph size steps again and again) is
// placed each frame as the label's placing, worked out afresh, says.
TEST_F(MovingLabel, ALabelUnderAMovingCameraIsPlacedAsAFreshPlacingSaysAtEveryFrame) {
  auto& camera = mainCamera();
  Object& eye = camera.object();
  auto& canvas = worldLabel("Label", {300, 120}, 0.01f, {0.5f, 1.5f, 60.0f});
  Object& label = canvas.object();
  auto& back = element<Panel>(label, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}});
  auto& text =
      element<Image>(back.object(), "Icon", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 8}, {50, 40}});
  text.object().node().setLocalScale({1.2f, 0.8f, 1.0f});
  const Vec2 screenSize{1080.0f, 1920.0f};
  for (int f = 0; f < 400; ++f) {
    eye.node().setPosition({0.02f * std::sin(0.1f * f), 1.0f, 0.14f * f});
    camera.fieldOfView = 60.0f + 0.01f * static_cast<float>(f % 7);
    frame();
    const auto placing = canvas.place(screenSize);
    ASSERT_TRUE(placing) << "frame " << f;
    const float glyph = worldGlyphPixelsPerUnit(placing->pixelsPerUnit);
    for (const Widget* w : {static_cast<const Widget*>(&back), static_cast<const Widget*>(&text)}) {
      ASSERT_TRUE(w->isPlaced()) << "frame " << f;
      ASSERT_TRUE(sameBits(w->placement().pixelsPerUnit, glyph))
          << "frame " << f << ": " << w->placement().pixelsPerUnit << " against " << glyph;
    }
    const Rect& r = back.object().getComponent<RectNode>()->screenRect();
    const Vec2 origin = placing->origin, ppu(placing->pixelsPerUnit);
    const Rect fresh{origin + ppu * Vec2(5, 5), origin + ppu * (canvas.worldSize - Vec2(5, 5))};
    ASSERT_EQ(std::memcmp(&r, &fresh, sizeof r), 0) << "frame " << f;
  }
}

// A behaviour of no interface type, to sit beside the interface's own.
class Bystander : public Component {};

// The trees are built again whenever the scene's shape changes: what each component is to the
// interface (a rect, a widget, a control, a panel, a nested canvas) is known by its type after
// the first time, and must be what the casts say every time after.
TEST_F(MovingLabel, TreesBuiltAgainAndAgainKnowEachComponentForWhatItIs) {
  Object& root = screenCanvas("Screen");
  auto& button = element<Button>(root, "Button", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  button.object().addComponent<Bystander>();
  CallCounter clicks;
  button.onClick.push_back(clicks.bindingOn(button));
  // A blocking panel over the right half: the button beneath it there takes no press.
  auto& cover = element<Panel>(root, "Cover", {{0, 0}, {0, 0}, {0, 0}, {200, 0}, {400, 400}});
  cover.blocksPresses = true;
  // A canvas inside an element is laid out on its own, over the whole screen.
  Object& holder = element(root, "Holder", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
  Object& inner = scene().createObject("Inner", &holder.node());
  inner.addComponent<Canvas>().sortOrder = -1;
  auto& filler = element<Image>(inner, "Filler", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  for (int round = 0; round < 4; ++round) {
    // Something unrelated made and destroyed: the shape moves on and the trees are built again.
    Object& passer = scene().createObject("Passer");
    passer.addComponent<Bystander>();
    frame();
    scene().destroy(passer);
    frame();
    const std::string what = "round " + std::to_string(round);
    const int before = clicks.calls;
    tap({150, 150});
    EXPECT_EQ(clicks.calls, before + 1) << what << ": the button takes its tap";
    tap({250, 150});
    EXPECT_EQ(clicks.calls, before + 1) << what << ": the cover blocks the tap";
    ASSERT_TRUE(filler.isPlaced()) << what;
    EXPECT_EQ(filler.placement().pixels, (Rect{{0, 0}, {1080, 1920}})) << what;
    EXPECT_EQ(button.object().getComponent<RectNode>()->screenRect(),
              (Rect{{100, 100}, {300, 200}}))
        << what;
  }
}

}  // namespace

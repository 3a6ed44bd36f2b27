// The interface's cost per frame: a menu of buttons with labels, run through the frame loop with
// the interface installed, its glyphs already in the atlas. A shown frame also paints the draw
// list; a headless one does not. `animated` moves one row every frame, as a pulse or a slide does.
// Each also counts heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_count.h"
#include "bench_frame.h"
#include "platform/input/input.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

// A shop-like screen: `rows` buttons, each with a two-word label.
struct Menu {
  FrameLoop loop;
  RectNode* first = nullptr;

  Menu(const Font& font, int rows) {
    input().setScreenSize(1080, 1920);
    loop.addBeforeFrame([] { input().beginFrame(); });
    ui().install(loop);
    Object& canvas = loop.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < rows; ++i) {
      Object& row = loop.scene().createObject("Row", &canvas.node());
      auto& rect = row.addComponent<RectNode>();
      rect.setAnchors({0.5f, 1.0f});
      rect.setPivot({0.5f, 1.0f});
      rect.setAnchoredPosition({0.0f, -40.0f - 30.0f * static_cast<float>(i)});
      rect.setSizeDelta({800.0f, 26.0f});
      if (!first) first = &rect;
      row.addComponent<Button>();
      Object& label = loop.scene().createObject("Label", &row.node());
      auto& text = label.addComponent<Text>();
      text.font = AssetRef<Font>(&font);
      text.size = 22.0f;
      text.text = "Skin " + std::to_string(i) + " 250";
    }
    for (int i = 0; i < 3; ++i) frame(true);
  }
  void frame(bool shown) {
    loop.runFrame(kFrame);
    if (shown) ui().paint();
  }
};

const Font* boldFont(benchmark::State& state) {
  std::string error;
  static const auto font =
      Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
  if (!font) state.SkipWithError(error.c_str());
  return font.get();
}

void runMenu(benchmark::State& state, bool shown, bool animated) {
  const Font* font = boldFont(state);
  if (!font) return;
  Menu menu(*font, static_cast<int>(state.range(0)));
  float x = 0.0f;
  const std::size_t allocationsBefore = allocationCount();
  for (auto _ : state) {
    if (animated) menu.first->setAnchoredPosition({x = x > 10.0f ? 0.0f : x + 1.0f, menu.first->anchoredPosition().y});
    menu.frame(shown);
    benchmark::DoNotOptimize(ui().drawList().vertices.data());
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - allocationsBefore) /
                                       static_cast<double>(state.iterations());
  state.counters["vertices"] = static_cast<double>(ui().drawList().vertices.size());
  state.counters["batches"] = static_cast<double>(ui().drawList().batches.size());
}

void BM_UiMenuFrame(benchmark::State& state) { runMenu(state, true, false); }
BENCHMARK(BM_UiMenuFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiMenuFrameAnimated(benchmark::State& state) { runMenu(state, true, true); }
BENCHMARK(BM_UiMenuFrameAnimated)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_UiMenuFrameHeadless(benchmark::State& state) { runMenu(state, false, false); }
BENCHMARK(BM_UiMenuFrameHeadless)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

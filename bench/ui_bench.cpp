// The interface's cost per frame: a menu of buttons with labels, laid out and drawn (event pass
// and draw pass), with its glyphs already in the atlas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
void BM_UiMenuFrame(benchmark::State& state) {
  std::string error;
  static const auto font =
      Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  input().setScreenSize(1080, 1920);
  FrameLoop loop;
  loop.addBeforeFrame([] { input().beginFrame(); });
  ui().install(loop);
  Object& canvas = loop.scene().createObject("Canvas");
  canvas.addComponent<Canvas>();
  const int rows = static_cast<int>(state.range(0));
  for (int i = 0; i < rows; ++i) {
    Object& row = loop.scene().createObject("Row", &canvas.node());
    auto& rect = row.addComponent<RectNode>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -40.0f - 30.0f * static_cast<float>(i)};
    rect.sizeDelta = {800.0f, 26.0f};
    row.addComponent<Button>();
    Object& label = loop.scene().createObject("Label", &row.node());
    auto& text = label.addComponent<Text>();
    text.font = AssetRef<Font>(font.get());
    text.size = 22.0f;
    text.text = "Skin " + std::to_string(i) + " 250";
  }
  for (int i = 0; i < 3; ++i) loop.runFrame(1.0f / 60.0f);
  for (auto _ : state) {
    ui().routeEvents();
    ui().draw();
    benchmark::DoNotOptimize(ui().drawList().vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(ui().drawList().vertices.size());
  state.counters["batches"] = static_cast<double>(ui().drawList().batches.size());
}
BENCHMARK(BM_UiMenuFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

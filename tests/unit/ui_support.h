#pragma once
// Interface tests build their canvases in code: a loop with the interface service installed, a
// known screen, the pointer up, and helpers for elements, taps and the draw list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "loop_support.h"
#include "platform/content/control_binding.h"
#include "platform/content/schema.h"
#include "platform/input/input.h"
#include "platform/picture/draw_list.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/ui_system.h"

namespace fizzrun_test {

inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The font content uses, loaded once for the whole test run.
inline const platform::Font& boldFont() {
  static const std::unique_ptr<platform::Font> font = [] {
    std::string error;
    auto f = platform::Font::load(kBoldFont, error);
    if (!f) ADD_FAILURE() << error;
    return f;
  }();
  return *font;
}

struct Anchoring {
  platform::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

// A binding that counts its calls, for click and submit bindings made in code. Its operation
// keeps the count's address where a described operation keeps its method.
struct CallCounter {
  int calls = 0;
  platform::Operation operation = countingInto(&calls);

  static platform::Operation countingInto(int* count) {
    platform::Operation op;
    op.name = "Count";
    op.place.holder = [](platform::Component& c) -> void* { return &c; };
    op.call = [](const platform::Operation& self, void*, const platform::Argument&) {
      int* counted = nullptr;
      std::memcpy(&counted, self.method.data(), sizeof counted);
      ++*counted;
    };
    std::memcpy(op.method.data(), &count, sizeof count);
    return op;
  }
  platform::ControlBinding bindingOn(platform::Component& target) {
    platform::ControlBinding b;
    b.target = platform::ComponentRef(&target);
    b.operation = &operation;
    return b;
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    loop.addBeforeFrame([] { platform::input().beginFrame(); });
    platform::ui().install(loop);
    screen(1080, 1920);
    // The pointer is process-wide: start every test with it up and out of the way.
    platform::input().queueRelease();
    platform::input().queueMove({-100.0f, -100.0f});
    platform::input().beginFrame();
  }

  void screen(int width, int height) { platform::input().setScreenSize(width, height); }

  platform::Object& screenCanvas(const std::string& name = "Canvas") {
    platform::Object& o = scene().createObject(name);
    o.addComponent<platform::Canvas>();
    return o;
  }

  // A camera tagged MainCamera, at the origin looking along +z.
  platform::Camera& mainCamera() {
    platform::Object& eye = scene().createObject("Main Camera");
    eye.setTag("MainCamera");
    return eye.addComponent<platform::Camera>();
  }
  // A world label of `worldSize` canvas units, each `unit` world units, centred at `at`.
  platform::Canvas& worldLabel(const std::string& name, platform::Vec2 worldSize, float unit,
                               platform::Vec3 at) {
    platform::Object& label = scene().createObject(name);
    auto& canvas = label.addComponent<platform::Canvas>();
    canvas.mode = platform::CanvasMode::World;
    canvas.worldSize = worldSize;
    label.node().setLocalScale(platform::Vec3(unit));
    label.node().setPosition(at);
    return canvas;
  }

  // An element under `parent` with a RectNode, and a widget of type W when W is not void.
  template <class W = void>
  auto& element(platform::Object& parent, const std::string& name, const Anchoring& r) {
    platform::Object& o = scene().createObject(name, &parent.node());
    auto& rect = o.addComponent<platform::RectNode>();
    rect.setAnchorMin(r.anchorMin);
    rect.setAnchorMax(r.anchorMax);
    rect.setPivot(r.pivot);
    rect.setAnchoredPosition(r.position);
    rect.setSizeDelta(r.size);
    if constexpr (std::is_void_v<W>)
      return o;
    else
      return o.addComponent<W>();
  }

  platform::Scene& scene() { return loop.scene(); }
  void frame() { loop.runFrame(kFrame); }
  void press(platform::Vec2 p) {
    platform::input().queuePress(p);
    frame();
  }
  void moveTo(platform::Vec2 p) {
    platform::input().queueMove(p);
    frame();
  }
  void release() {
    platform::input().queueRelease();
    frame();
  }
  void tap(platform::Vec2 p) {
    press(p);
    release();
  }
  // What a window would draw of the latest frame: headless frames paint nothing themselves.
  const platform::UiDrawList& drawn() const { return platform::ui().paint(); }

  Log log;  // before the loop: destroying the loop may still write to it
  platform::FrameLoop loop;
};

}  // namespace fizzrun_test

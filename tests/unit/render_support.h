#pragma once
// Render tests: content folders written by the test, and one offscreen window with its renderer
// for the whole run (SDL_VIDEODRIVER=offscreen: Mesa's software renderer through EGL, no display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"
#include "temp_folder.h"

namespace fizzrun_test {

struct RenderContent : TempFolder {
  explicit RenderContent(const std::string& name) : TempFolder("render", name) {}
};

// A renderer of a named shape on a new object, its material made in code.
inline platform::MeshRenderer& shape(platform::Scene& scene, platform::PrimitiveShape mesh,
                                     const platform::Material& m, platform::Vec3 position,
                                     platform::Vec3 scale = platform::Vec3(1.0f)) {
  platform::Object& o = scene.createObject("Shape");
  o.node().setPosition(position);
  o.node().setLocalScale(scale);
  platform::MeshRenderer& r = o.addComponent<platform::MeshRenderer>();
  r.mesh = mesh;
  r.setMaterial(0, m);
  return r;
}

inline constexpr int kGlSize = 64;

// The window and renderer GL tests draw with; null (and why) where no offscreen GL exists.
struct GlRig {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Renderer> renderer;
  std::string why;

  static GlRig& get() {
    static GlRig rig;
    return rig;
  }

 private:
  GlRig() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowOptions options;
    options.width = kGlSize;
    options.height = kGlSize;
    window = platform::Window::open(options, why);
    if (window) renderer = platform::Renderer::create(why);
  }
};

#define FIZZRUN_NEED_GL()                                                                       \
  do {                                                                                          \
    if (!::fizzrun_test::GlRig::get().renderer)                                                 \
      GTEST_SKIP() << "no offscreen GL can be made here: " << ::fizzrun_test::GlRig::get().why; \
  } while (0)

// One pixel of a frame read back (rows bottom to top).
struct Rgb {
  int r, g, b;
};
inline Rgb pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}
inline ::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 3) {
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance && std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r
         << ", " << expected.g << ", " << expected.b << ") within " << tolerance;
}
// An authored colour 0..1 as the framebuffer holds it.
inline Rgb bytes(float r, float g, float b) {
  return {static_cast<int>(r * 255.0f + 0.5f), static_cast<int>(g * 255.0f + 0.5f),
          static_cast<int>(b * 255.0f + 0.5f)};
}

}  // namespace fizzrun_test

#pragma once
// Draws a frame in named passes: the background (sky or colour), the main camera's solid
// batches, blob shadows, blended batches and particles (with soft light and fog), the interface's
// draw list over them, an overlay over that, and the resolve of smooth edges into the window.
// Needs the window's GL context; headless runs make none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_queue.h"

namespace platform {

struct UiDrawList;

// What the last frame cost: every draw call, and the triangles they drew.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
};

// Smooth edges (four samples a pixel) cost little on a graphics chip and a whole frame's worth
// on a rasteriser in software (Mesa's llvmpipe), where they are left out unless asked for.
enum class EdgeSmoothing { WhereCheap, Always };

class Renderer {
 public:
  // With the GL context current. Nothing, and why, when its shaders do not build.
  static std::unique_ptr<Renderer> create(std::string& why,
                                          EdgeSmoothing smoothing = EdgeSmoothing::WhereCheap);
  // For the frames drawn from now on (a screenshot asks for smooth edges everywhere).
  void setEdgeSmoothing(EdgeSmoothing smoothing);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Into the window's framebuffer of `size` pixels. Without a camera only the interface is drawn,
  // over a plain background. The overlay (the frame statistics) is not counted in stats().
  void drawFrame(glm::ivec2 size, const UiDrawList& ui, const UiDrawList* overlay = nullptr);
  const RenderStats& stats() const { return stats_; }
  // What the scene gathering gave last frame (batches, shadows, lights).
  const DrawQueue& queue() const { return queue_; }

  // Waits until the GL has drawn everything asked of it (for measuring frame times).
  void waitUntilDrawn() const;

  // The framebuffer's pixels: RGBA, rows bottom to top, opaque. Read before swapping buffers.
  std::vector<std::uint8_t> readPixels(glm::ivec2 size) const;

 private:
  struct Gl;
  explicit Renderer(std::unique_ptr<Gl> gl);
  std::unique_ptr<Gl> gl_;
  DrawQueue queue_;
  RenderStats stats_;
};

}  // namespace platform

#include "windowed_game.h"

#include <algorithm>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <functional>
#endif

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/screenshot.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/ui_system.h"

namespace fizzrun {

namespace {
// A frame after a long stall (a dragged window, a debugger) counts as this long at most.
constexpr float kLongestFrame = 0.25f;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A screenshot is for looking at: smooth edges even where they make frames slow.
platform::EdgeSmoothing smoothingFor(const WindowedGame::Settings& settings) {
  return settings.screenshot.empty() ? platform::EdgeSmoothing::WhereCheap
                                     : platform::EdgeSmoothing::Always;
}

#ifdef __EMSCRIPTEN__
std::function<void()> webFrame;
void runWebFrame() { webFrame(); }
#endif
}  // namespace

std::unique_ptr<WindowedGame> WindowedGame::open(const Settings& settings, std::string& why) {
  auto window = platform::Window::open(settings.window, why);
  if (!window) return nullptr;
  auto renderer = platform::Renderer::create(why, smoothingFor(settings));
  if (!renderer) return nullptr;
  return std::unique_ptr<WindowedGame>(
      new WindowedGame(settings, std::move(window), std::move(renderer)));
}

WindowedGame::WindowedGame(const Settings& settings, std::unique_ptr<platform::Window> window,
                           std::unique_ptr<platform::Renderer> renderer)
    : settings_(settings), window_(std::move(window)), renderer_(std::move(renderer)) {}

WindowedGame::~WindowedGame() {
  if (frameTimes_.count() > 0) platform::log::debug("window: " + frameTimes_.summary());
}

void WindowedGame::draw(glm::ivec2 size) {
  renderer_->drawFrame(size, platform::ui().drawList(), &overlay_.drawList());
}

void WindowedGame::installEvents(platform::FrameLoop& loop) {
  loop.addBeforeFrame([this, &loop] { window_->handleEvents(loop); });
}

void WindowedGame::installDrawing(platform::FrameLoop& loop) {
  loop.addAfterFrame([this] { afterFrame(); });
}

void WindowedGame::openSound() {
  window_->whenSoundMayStart([] {
    platform::audioOutput().open(platform::AudioMode::Device);
    platform::AudioSource::startLoopsWaitingForSound();
  });
}

platform::EdgeSmoothing WindowedGame::smoothing() const { return smoothingFor(settings_); }

DriverWindow WindowedGame::driverWindow() {
  return {[this](const std::string& file, std::string& why) {
            // The frame on screen was drawn and shown; drawing it again gives the same picture,
            // with smooth edges as --screenshot draws them.
            renderer_->setEdgeSmoothing(platform::EdgeSmoothing::Always);
            draw(window_->pixelSize());
            renderer_->setEdgeSmoothing(smoothing());
            const bool written = writeScreenshot(file, why);
            lastShown_ = -1.0;  // the time the picture took is no frame's
            return written;
          },
          [this] { return finished(); }};
}

bool WindowedGame::writeScreenshot(const std::string& file, std::string& why) {
  const glm::ivec2 size = window_->pixelSize();
  return platform::writePng(file, size, renderer_->readPixels(size), why);
}

void WindowedGame::afterFrame() {
  if (window_->closed()) return;
  const platform::Time& t = platform::time();
  const platform::FramePace pace =
      platform::framePace(t.targetFrameRate, t.vSyncCount, platform::refreshRate());
  const bool shooting = !settings_.screenshot.empty();
#ifdef __EMSCRIPTEN__
  // The browser runs frames on its display's refreshes: the pace in whole refreshes, at least
  // one, so a cap above the display's rate (the 300 behind the loading cover) runs a frame on
  // every refresh, as fast as the page can.
  const int refreshes =
      std::max(1, static_cast<int>(std::lround(pace.seconds * platform::refreshRate())));
  window_->setSwapInterval(refreshes);
  const platform::FramePace shown{refreshes, refreshes / std::max(platform::refreshRate(), 1.0f)};
#else
  window_->setSwapInterval(shooting ? 0 : pace.swapInterval);
  const platform::FramePace shown = pace;
#endif
  if (shown.seconds != shownPace_.seconds || shown.swapInterval != shownPace_.swapInterval) {
    shownPace_ = shown;
    platform::log::debug("window: frames capped at " + platform::paceText(shown.seconds) +
                         ", vsync " + (shown.swapInterval > 0 ? "on" : "off"));
  }
  const bool shotDue = shooting && !shotTaken_ && t.frameCount >= settings_.atFrame;
  if (platform::input().keyPressedThisFrame("F3")) overlay_.toggle();
  if (!window_->minimised() || shotDue) {
    const glm::ivec2 size = window_->pixelSize();
    platform::ui().paint();
    // What the last frames took, and what drawing the last one cost.
    overlay_.paint({frameTimes_.recentMeanSeconds(), frameTimes_.recentWorstSeconds(),
                    renderer_->stats().drawCalls, renderer_->stats().triangles, shown.seconds,
                    shown.swapInterval > 0});
    draw(size);
    // Read before the swap, which leaves the drawn buffer undefined; written after it.
    std::vector<std::uint8_t> shot;
    if (shotDue) shot = renderer_->readPixels(size);
    window_->swapBuffers();
    const double shown = secondsSince(settings_.started);
    if (lastShown_ >= 0.0) frameTimes_.add(shown - lastShown_);
    lastShown_ = shown;
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      platform::log::debug(
          "window: first frame shown " +
          std::to_string(static_cast<int>(secondsSince(settings_.started) * 1000.0)) +
          " ms after start (" + window_->videoDriver() + " video)");
    }
    if (shotDue) {
      std::string why;
      if (platform::writePng(settings_.screenshot, size, shot, why)) {
        platform::log::debug("window: frame " + std::to_string(t.frameCount) + " written to " +
                             settings_.screenshot);
      } else {
        platform::log::error("screenshot: " + why);
        status_ = 1;
      }
      shotTaken_ = true;
    }
  } else {
    lastShown_ = -1.0;  // a minimised window's wait is no frame's time
  }
#ifndef __EMSCRIPTEN__
  if (shooting) return;
  const double wait = pacer_.waitAfterFrame(secondsSince(settings_.started), pace.seconds);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
}

void WindowedGame::play(platform::FrameLoop& loop, int frames) {
  const bool fixed = settings_.fixedFrameTime || !settings_.screenshot.empty();
  auto frame = [this, &loop, fixed, last = std::chrono::steady_clock::now()]() mutable {
    const auto now = std::chrono::steady_clock::now();
    const float real = std::chrono::duration<float>(now - last).count();
    last = now;
    loop.runFrame(fixed ? settings_.frameTime : std::clamp(real, 0.0f, kLongestFrame));
  };
#ifdef __EMSCRIPTEN__
  // The browser calls each frame, so this never returns: what the caller holds on its stack stays
  // as it is while the page plays.
  webFrame = [this, frame, frames, ran = 0]() mutable {
    if (finished() || (frames >= 0 && ran >= frames)) {
      emscripten_cancel_main_loop();
      return;
    }
    ++ran;
    frame();
  };
  emscripten_set_main_loop(runWebFrame, 0, true);
#else
  for (int ran = 0; !finished() && (frames < 0 || ran < frames); ++ran) frame();
#endif
}

}  // namespace fizzrun

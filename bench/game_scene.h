#pragma once
// The game scene (content/scenes/game.json) loaded headless for a benchmark: the content and the
// loop that runs it, the loop going first when they go (its scene was built from the content).
#include <functional>
#include <memory>

#include "game/game_components.h"
#include "platform/content/content_loader.h"
#include "platform/platform_components.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"

struct LoadedGame {
  std::unique_ptr<platform::ContentLoader> content;
  std::unique_ptr<platform::FrameLoop> loop;

  // `fixedStep`, when given, is the loop's fixed step (a benchmark times the physics in it).
  explicit LoadedGame(std::function<void()> fixedStep = {}) {
    platform::registerPlatformComponents();
    fizzrun::registerGameComponents();
    content = std::make_unique<platform::ContentLoader>(FIZZRUN_CONTENT_DIR);
    loop = std::make_unique<platform::FrameLoop>();
    if (fixedStep) loop->setFixedStep(std::move(fixedStep));
    content->attach(loop->scene());
    loop->scene().load();
  }
  ~LoadedGame() { loop.reset(); }
  LoadedGame(const LoadedGame&) = delete;
  LoadedGame& operator=(const LoadedGame&) = delete;

  platform::Scene& scene() const { return loop->scene(); }
};

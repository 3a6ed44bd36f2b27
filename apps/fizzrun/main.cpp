// fizzrun: the game, and its headless driver for tests, benchmarks and bots.
#include <fstream>
#include <iostream>

#include "flow/game_components.h"
#include "platform/platform_components.h"
#include "headless_driver.h"
#include "options.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/scene.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/key_value_store.h"

namespace {

constexpr int kDemoFrames = 600;

int play(const fizzrun::Options& options) {
  const std::string saveDir =
      options.saveDir.empty() ? platform::defaultDataDirectory() : options.saveDir;
  if (!platform::ensureDirectory(saveDir)) {
    std::cerr << "fizzrun: cannot create the save directory " << saveDir << '\n';
    return 2;
  }
  platform::setSaveDirectory(saveDir);
  platform::installKeyValueStore(platform::openSqliteStore(saveDir + "/progress.db"));
  const std::string logFile = options.logFile.empty() ? saveDir + "/fizzrun.log" : options.logFile;
  if (!platform::log::openFile(logFile))
    std::cerr << "fizzrun: cannot write the log " << logFile << '\n';

  std::vector<fizzrun::ScriptLine> script;
  if (!options.script.empty()) {
    std::string error;
    std::ifstream file;
    if (options.script != "-") {
      file.open(options.script);
      if (!file) {
        platform::log::error("cannot read the script " + options.script);
        return 2;
      }
    }
    auto lines = fizzrun::readScript(options.script == "-" ? std::cin : file, error);
    if (!lines) {
      platform::log::error(error);
      return 2;
    }
    script = std::move(*lines);
  }

  platform::registerPlatformComponents();
  fizzrun::registerGameComponents();
  std::unique_ptr<platform::ContentLoader> content;
  try {
    content = std::make_unique<platform::ContentLoader>(options.contentDir);
  } catch (const platform::ContentError& e) {
    platform::log::error(e.what());
    return 2;
  }

  platform::rng().seed(options.seed);
  platform::input().setScreenSize(options.screenWidth, options.screenHeight);
  platform::FrameLoop loop;
  loop.addBeforeFrame([] { platform::input().beginFrame(); });
  content->attach(loop.scene());
  loop.scene().load();

  fizzrun::HeadlessDriver driver(loop, options.frameTime);
  int status = driver.run(script);
  if (status == 0) {
    const int frames = options.frames >= 0 ? options.frames : (script.empty() ? kDemoFrames : 0);
    driver.runFrames(frames);
    if (script.empty()) std::cout << driver.dump().dump() << '\n';
  }
  loop.sendAppQuit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = fizzrun::parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "fizzrun: " << error << '\n' << fizzrun::usage();
    return 2;
  }
  if (options->help) {
    std::cout << fizzrun::usage();
    return 0;
  }
  if (!options->headless) std::cerr << "fizzrun: this build has no window yet; playing headless\n";
  return play(*options);
}

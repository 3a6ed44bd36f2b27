// fizzrun: the game, in a window or headless (the driver for tests, benchmarks and bots).
#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>

#include "content_folder.h"
#include "flow/test_manager.h"
#include "game/game_components.h"
#include "headless_driver.h"
#include "options.h"
#include "replay.h"
#include "platform/audio/audio_output.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/file_bytes.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/random.h"
#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/ui_system.h"
#include "windowed_game.h"
#ifdef __EMSCRIPTEN__
#include "platform/window/web_rumble.h"
#include "web_hooks.h"
#else
#include "platform/window/rumble_sdl.h"
#endif

namespace {

constexpr int kDemoFrames = 600;

// A window unless --headless, or when none can be made (said in one line); nothing then.
std::unique_ptr<fizzrun::WindowedGame> openWindow(const fizzrun::Options& options,
                                                  std::chrono::steady_clock::time_point started,
                                                  bool& failed) {
  failed = false;
  if (options.headless) return nullptr;
  fizzrun::WindowedGame::Settings settings;
  settings.window.width = options.windowWidth;
  settings.window.height = options.windowHeight;
  settings.window.safeArea = options.safeArea;
  settings.window.offscreenWithoutDisplay = !options.screenshot.empty();
  settings.screenshot = options.screenshot;
  settings.atFrame = options.atFrame;
  settings.frameTime = options.frameTime;
  // A recorded run is played again frame by frame: its frames must not depend on the clock.
  settings.fixedFrameTime = !options.record.empty() || !options.replay.empty();
  settings.started = started;
  std::string why;
  auto windowed = fizzrun::WindowedGame::open(settings, why);
  if (windowed) return windowed;
  if (!options.screenshot.empty()) {
    platform::log::error("cannot take the screenshot: " + why);
    failed = true;
  } else {
    platform::log::warning("fizzrun: no window (" + why + "); playing headless");
  }
  return nullptr;
}

// A replay's run keeps to the stored blocks the replay carries: the player's save, log and
// analytics outbox are not touched (the log goes only where --log says).
int openReplayStore(const fizzrun::Options& options, fizzrun::Replay& replay) {
  std::string problem;
  if (!fizzrun::readReplay(options.replay, replay, problem)) {
    std::cerr << "fizzrun: the replay " << platform::quotedPrefix(options.replay)
              << " cannot be played (" << problem << ")\n";
    return 2;
  }
  fizzrun::installStoredBlocks(replay.blocks);
  platform::log::setVerbose(options.verbose);
  if (!options.logFile.empty() && !platform::log::openFile(options.logFile))
    std::cerr << "fizzrun: cannot write the log " << options.logFile << '\n';
  return 0;
}

int openSaveStore(const fizzrun::Options& options) {
  const std::string saveDir =
      options.saveDir.empty() ? platform::defaultDataDirectory() : options.saveDir;
  if (!platform::ensureDirectory(saveDir)) {
    std::cerr << "fizzrun: cannot create the save directory " << saveDir << '\n';
    return 2;
  }
  platform::setSaveDirectory(saveDir);
#ifdef __EMSCRIPTEN__
  // The page's storage outlives the visit; the browser's save directory holds only this visit.
  platform::installKeyValueStore(platform::openBrowserStore("fizzrun"));
#else
  platform::installKeyValueStore(platform::openSqliteStore(saveDir + "/progress.db"));
#endif
  platform::log::setVerbose(options.verbose);
  const std::string logFile = options.logFile.empty() ? saveDir + "/fizzrun.log" : options.logFile;
  if (!platform::log::openFile(logFile))
    std::cerr << "fizzrun: cannot write the log " << logFile << '\n';
  return 0;
}

// The replay's content is this content, or one line says it is not.
bool sameContent(const fizzrun::Options& options, const std::string& contentDir,
                 const std::string& hash) {
  if (options.replay.empty()) return true;
  std::string problem;
  const std::string here = fizzrun::contentHash(contentDir, problem);
  if (here.empty()) {
    platform::log::error(problem);
    return false;
  }
  if (here == hash) return true;
  platform::log::error("the replay " + platform::quotedPrefix(options.replay) +
                       " was recorded on other content (" + hash + "; this content is " + here +
                       "): it cannot be played here");
  return false;
}

// The frames the replay lasted, in the window or headless; then its last dump, and one line
// when the run ended otherwise than recorded (status 1).
int playBack(const fizzrun::Options& options, const fizzrun::Replay& replay,
             platform::FrameLoop& loop, fizzrun::HeadlessDriver& driver,
             fizzrun::WindowedGame* windowed) {
  const int frames = std::max(0, replay.frames - loop.time().frameCount);
  if (windowed)
    windowed->play(loop, frames);
  else
    driver.runFrames(frames);
  const platform::Json dump = driver.dump();
  std::cout << fizzrun::jsonLine(dump) << '\n';
  int status = 0;
  if (loop.time().frameCount < replay.frames) {
    platform::log::error("the replay " + platform::quotedPrefix(options.replay) +
                         " stopped at frame " + std::to_string(loop.time().frameCount) + " of " +
                         std::to_string(replay.frames));
    status = 1;
  } else if (const platform::Json ending = fizzrun::replayEnding(dump); ending != replay.ending) {
    platform::log::error("the replay " + platform::quotedPrefix(options.replay) +
                         " ends otherwise than recorded: " + fizzrun::jsonLine(ending) +
                         ", recorded " + fizzrun::jsonLine(replay.ending));
    status = 1;
  }
  if (!windowed || !windowed->closed()) loop.sendAppQuit();
  platform::audioOutput().close();
  platform::haptics().setRumbleBackend(nullptr);
  return status;
}

// Writes the run's replay: 0, or 2 with one line when it cannot be written.
int writeRecording(const fizzrun::Options& options, fizzrun::Replay& replay,
                   platform::FrameLoop& loop, fizzrun::HeadlessDriver& driver) {
  replay.frames = loop.time().frameCount;
  replay.ending = fizzrun::replayEnding(driver.dump());
  std::string problem;
  if (fizzrun::writeReplay(options.record, replay, problem)) return 0;
  platform::log::error("the replay " + platform::quotedPrefix(options.record) + " " + problem);
  return 2;
}

int play(fizzrun::Options options, std::chrono::steady_clock::time_point started) {
  fizzrun::Replay replay;
  const bool replaying = !options.replay.empty();
  if (const int status = replaying ? openReplayStore(options, replay) : openSaveStore(options);
      status != 0)
    return status;
  if (replaying) {
    // The run is the recorded one: its seed, frame time and screen.
    options.seed = replay.seed;
    options.frameTime = replay.frameTime;
    options.screenWidth = options.windowWidth = replay.display.width;
    options.screenHeight = options.windowHeight = replay.display.height;
    options.safeArea = replay.display.safeArea;
  }

  std::vector<fizzrun::ScriptLine> script;
  if (!options.script.empty()) {
    // Read whole and bounded first: an endless stream or a folder is a script that cannot be
    // read, never one that reads as empty.
    std::string text, problem;
    const bool read =
        options.script == "-"
            ? platform::readStreamBytes(std::cin, fizzrun::kScriptMaxBytes, text, problem)
            : platform::readFileBytes(options.script, fizzrun::kScriptMaxBytes, text, problem);
    if (!read) {
      platform::log::error("cannot read the script " +
                           (options.script == "-" ? std::string("from standard input")
                                                  : platform::quotedPrefix(options.script)) +
                           " (" + problem + ")");
      return 2;
    }
    std::istringstream in(text);
    std::string error;
    auto lines = fizzrun::readScript(in, error);
    if (!lines) {
      platform::log::error(error);
      return 2;
    }
    script = std::move(*lines);
  }

  platform::registerPlatformComponents();
  fizzrun::registerGameComponents();
  fizzrun::TestManager::LaunchInTestMode(options.testMode);
  std::string contentDir = options.contentDir;
  if (contentDir.empty()) {
    std::vector<std::string> tried;
    const auto found = fizzrun::findContentFolder(tried);
    if (!found) {
      std::string folders;
      for (const std::string& folder : tried) folders += (folders.empty() ? "" : ", ") + folder;
      platform::log::error("no content found: tried " + folders + "; give one with --content DIR");
      return 2;
    }
    contentDir = *found;
  }
  if (!sameContent(options, contentDir, replay.contentHash)) return 2;
  std::unique_ptr<platform::ContentLoader> content;
  try {
    content = std::make_unique<platform::ContentLoader>(contentDir);
  } catch (const platform::ContentError& e) {
    platform::log::error(e.what());
    return 2;
  }

  platform::seedRandom(options.seed);
  bool windowFailed = false;
  const auto windowed = openWindow(options, started, windowFailed);
  if (windowFailed) return 2;
  const bool headless = !windowed;
  // The window tells the display's size, safe area and refresh rate itself.
  if (headless)
    platform::setDisplay(replaying ? replay.display
                                   : platform::plainDisplay(options.screenWidth,
                                                            options.screenHeight));
  const bool recording = !options.record.empty();
  if (recording) {
    std::string problem;
    replay.contentHash = fizzrun::contentHash(contentDir, problem);
    if (replay.contentHash.empty()) {
      platform::log::error("cannot record the replay: " + problem);
      return 2;
    }
    replay.seed = options.seed;
    replay.frameTime = options.frameTime;
    replay.display = {platform::screenSize().x, platform::screenSize().y, platform::safeArea(),
                      platform::refreshRate()};
    replay.blocks = fizzrun::storedBlockTexts();
  }
  // Headless runs have no sound device and nothing to rumble; their requests are recorded.
  if (headless)
    platform::audioOutput().open(platform::AudioMode::Silent);
  else
    windowed->openSound();
#ifdef __EMSCRIPTEN__
  if (!headless) platform::haptics().setRumbleBackend(platform::makeVibrationRumble());
#else
  if (!headless) platform::haptics().setRumbleBackend(platform::makeControllerRumble());
#endif
  platform::FrameLoop loop;
  // Trigger volumes step at the start of every frame, in a window or headless.
  platform::physics().install(loop);
  if (windowed) windowed->installEvents(loop);
  if (recording) fizzrun::recordInput(loop, replay);
  if (replaying) fizzrun::playInput(loop, replay);
  loop.addBeforeFrame([] { platform::input().beginFrame(); });
  platform::ui().install(loop);
  if (windowed) windowed->installDrawing(loop);
  content->attach(loop.scene());
  loop.scene().load();

  fizzrun::HeadlessDriver driver(loop, options.frameTime);
  driver.printSummaries(options.summary);
  if (windowed) driver.attachWindow(windowed->driverWindow());
#ifdef __EMSCRIPTEN__
  fizzrun::exposeToPage(driver);
#endif
  if (replaying) return playBack(options, replay, loop, driver, windowed.get());
  int status = driver.run(script);
  // A script that fails, or ends the game with `quit`, is the whole run: the frames after it
  // (--frames, or the player's in a window) come only after a script that ran to its end.
  const bool goOn = status == 0 && !driver.quitAsked();
  if (goOn && windowed) {
    // After the script the player takes over, until the window closes.
    windowed->play(loop, options.frames);
    status = windowed->status();
  } else if (goOn) {
    // A script of no commands is still a script: it runs no demo.
    const bool demo = options.script.empty();
    const int frames = options.frames >= 0 ? options.frames : (demo ? kDemoFrames : 0);
    driver.runFrames(frames);
    if (demo) driver.printDump();
  }
  if (recording) status = std::max(status, writeRecording(options, replay, loop, driver));
  driver.printEnding();
  // Closing the window has sent it already.
  if (!windowed || !windowed->closed()) loop.sendAppQuit();
  platform::audioOutput().close();
  platform::haptics().setRumbleBackend(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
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
  return play(*options, started);
}

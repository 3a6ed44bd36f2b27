// Replays: a run recorded in the window by hand-made drags (SDL events pushed into an offscreen
// window, as the desktop delivers them) plays back headless to the same end, from the stored
// blocks it carries and without touching the player's save; a replay that is damaged, truncated,
// foreign or made on other content is one line and exit 2; one whose input was changed ends
// otherwise and says so.
#include "replay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "audio_support.h"
#include "data/save_persistence.h"
#include "game_scene_support.h"
#include "headless_driver.h"
#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "render_support.h"
#include "sdl_mouse.h"
#include "temp_folder.h"

namespace fizzrun_test {
namespace {

using fizzrun::GameDataTypes::GameState;
// Records a run of the real game in an offscreen window, writes it to a file and has the game's
// binary play it back in a separate process. WindowedRecording builds the game, pushes mouse
// events through SDL and fills a Replay with the starting state, the inputs and the ending; the
// tests then judge the playback by its exit status, output and error text. Save blocks must be
// stored after the recorder is constructed and before open(), which copies them into the replay.
// Much of the game's state is global, so the recorder's destructor puts it back.
const std::string kGameContentFolder = std::string(FIZZRUN_TEST_FIXTURES) + "/../../content";

// The game as the app starts it in a window, with its input recorded into `replay`.
class WindowedRecording {
 public:
  explicit WindowedRecording(fizzrun::Replay& replay) : replay_(replay) {
    platform::log::setEcho(false);
    // Saves go to memory, so the recording leaves no file behind and starts from nothing but what
    // the test stores.
    platform::installKeyValueStore(platform::makeMemoryStore());
    platform::registerPlatformComponents();
    fizzrun::registerGameComponents();
    content_ = std::make_unique<platform::ContentLoader>(kGameContentFolder);
  }
  ~WindowedRecording() {
    if (loop_) loop_->sendAppQuit();
    // The driver was given a reference to the loop, and the loop's frame hook uses the window, so
    // each goes before the thing it uses. The explicit resets also make sure all of them are gone
    // before the shared state below is restored.
    driver_.reset();
    loop_.reset();
    content_.reset();
    window_.reset();
    platform::physics().setLayerMatrix(platform::LayerMatrix());
    platform::setDisplay(platform::plainDisplay(1080, 1920));
    platform::input() = platform::Input{};
    data.LevelData() = fizzrun::LevelData{};
    data.CoinData() = fizzrun::CoinData{};
    data.PlayerData() = fizzrun::PlayerData{};
    data.GameStateData().currentState = GameState::None;
    platform::log::setEcho(true);
  }

  bool open(std::string& why) {
    platform::WindowOptions options;
    options.width = 270;
    options.height = 480;
    window_ = platform::Window::open(options, why);
    if (!window_) return false;
    // Opening a window queues events of its own. They are dropped here so that the recording holds
    // only what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    replay_.display = {platform::screenSize().x, platform::screenSize().y, platform::safeArea(),
                       platform::refreshRate()};
    // Taken before the scene loads, so the replay carries the blocks the run starts from and not
    // ones the game has already changed.
    replay_.blocks = fizzrun::storedBlockTexts();
    // Seeded before the loop and the scene exist, so that draws made while loading come from the
    // recorded seed too.
    platform::seedRandom(replay_.seed);
    loop_ = std::make_unique<platform::FrameLoop>();
    platform::physics().install(*loop_);
    // The order of setting up matters: the window hands its events on first, then the recorder is
    // put in, and the input's beginFrame() and the UI follow.
    loop_->addBeforeFrame([this] { window_->handleEvents(*loop_); });
    fizzrun::recordInput(*loop_, replay_);
    loop_->addBeforeFrame([] { platform::input().beginFrame(); });
    platform::ui().install(*loop_);
    content_->attach(loop_->scene());
    loop_->scene().load();
    // Steps by the replay's own frame time rather than the clock, so the speed of the machine has
    // no part in the result.
    driver_ = std::make_unique<fizzrun::HeadlessDriver>(*loop_, replay_.frameTime);
    return true;
  }

  static void mouse(Uint32 type, int x, int y) { pushMouse(type, x, y); }
  void frames(int n) { driver_->runFrames(n); }
  bool until(GameState s, int limit) {
    // The state is checked before each frame, so no frame runs if the game is already there.
    // Running out of frames returns false.
    for (int i = 0; i < limit && data.GameStateData().currentState != s; ++i) frames(1);
    return data.GameStateData().currentState == s;
  }
  // A finger's tap on the named button, where the window shows it.
  bool tap(const std::string& name) {
    // The button's pixel placement is read just below, so the layout has to be brought up to date
    // first.
    platform::ui().layout();
    platform::Object* o = loop_->scene().find(name);
    auto* button = o ? o->getComponent<platform::Button>() : nullptr;
    if (!button) return false;
    const platform::Vec2 c = button->placement().pixels.centre();
    // The placement counts y from the bottom and SDL's mouse from the top: at a height of 480, a
    // centre at 100 is pressed at 380.
    const int x = static_cast<int>(c.x), y = platform::screenSize().y - static_cast<int>(c.y);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    // A frame runs between press and release, so the game sees them in separate frames. The true
    // returned at the end means the button was found, not that it reacted.
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    frames(1);
    return true;
  }
  // A drag from (x0, y) to (x1, y) over `steps` frames, the finger kept down.
  void drag(int x0, int x1, int y, int steps) {
    mouse(SDL_MOUSEBUTTONDOWN, x0, y);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      // Multiplying before dividing keeps the whole-number steps even and ends exactly on x1: from
      // 135 to 180 in 12 steps the first move is to 138, the last to 180.
      mouse(SDL_MOUSEMOTION, x0 + (x1 - x0) * i / steps, y);
      frames(1);
    }
  }
  void finish() {
    // Reads the loop and the driver, so it has to be called before the recorder is destroyed.
    replay_.frames = loop_->time().frameCount;
    replay_.ending = fizzrun::replayEnding(driver_->dump());
  }

  fizzrun::Data data;

 private:
  // Belongs to the test, which goes on using it after the recorder is gone.
  fizzrun::Replay& replay_;
  std::unique_ptr<platform::ContentLoader> content_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::FrameLoop> loop_;
  std::unique_ptr<fizzrun::HeadlessDriver> driver_;
};

CommandRun replay(const std::string& file, const std::string& saveDir,
                  const std::string& content = kGameContentFolder) {
  // The error text goes to a file beside the save folder, not inside it, and each new run with the
  // same folder overwrites it.
  return runCommand(quoted(FIZZRUN_GAME_BINARY) + " --headless --replay " + quoted(file) +
                    " --content " + quoted(content) + " --save-dir " + quoted(saveDir) + " 2>" +
                    quoted(saveDir + ".err"));
}

TEST(ReplayTest, ARunRecordedInTheWindowByHandPlaysBackHeadlessToTheSameEnd) {
  FIZZRUN_NEED_GL();
  TempFolder folder("replay", "window");
  fizzrun::Replay recorded;
  std::string problem;
  // An empty hash means that the content could not be read, and `problem` then says why.
  recorded.contentHash = fizzrun::contentHash(kGameContentFolder, problem);
  ASSERT_FALSE(recorded.contentHash.empty()) << problem;
  recorded.seed = 7;
  {
    // The inner block ends the recorder before playback starts, which closes its window and resets
    // the shared state.
    WindowedRecording game(recorded);
    // The save the run starts from: the third level, with diamonds held.
    fizzrun::LevelData level;
    level.currentLevel = level.continousLevel = 2;
    // Goes into the memory store that the constructor has just installed; open() then copies it
    // into the replay.
    fizzrun::SavePersistence::SaveDataObject(level);
    fizzrun::CoinData coins;
    coins.current_diamonds = 40;
    fizzrun::SavePersistence::SaveDataObject(coins);
    std::string why;
    ASSERT_TRUE(game.open(why)) << why;
    ASSERT_TRUE(game.until(GameState::MainMenu, 1200));
    ASSERT_TRUE(game.tap("Start"));
    ASSERT_EQ(game.data.GameStateData().currentState, GameState::Gameplay);
    // Right a little, a while, then over to the left, as a thumb would.
    game.drag(135, 180, 300, 12);
    game.frames(90);
    game.drag(180, 90, 300, 20);
    game.frames(120);
    // drag() leaves the finger down, so the release is sent by hand, at the point where the second
    // drag ended.
    game.mouse(SDL_MOUSEBUTTONUP, 90, 300);
    game.frames(600);
    game.finish();
  }
  // The test pushes 37 events: 2 for the tap, 13 and 21 for the drags and 1 release. The bound
  // leaves a little room.
  ASSERT_GT(recorded.inputs.size(), 30u) << "every press and move the window handed on";
  // A run that never left the menu would make the comparison of endings below mean little.
  ASSERT_NE(recorded.ending["state"], "MainMenu");
  ASSERT_EQ(recorded.ending["blocks"]["LevelData"]["currentLevel"], 2) << "the stored blocks";
  const std::string file = folder.file("hand.json");
  ASSERT_TRUE(fizzrun::writeReplay(file, recorded, problem)) << problem;

  const std::string save = folder.file("save");
  fs::create_directories(save);
  const CommandRun run = replay(file, save);
  EXPECT_EQ(run.status, 0) << readText(save + ".err");
  const platform::Json dump = platform::Json::parse(run.out);
  EXPECT_EQ(fizzrun::replayEnding(dump), recorded.ending);
  EXPECT_FALSE(fs::exists(save + "/progress.db")) << "the player's save is never opened";

  // Without the tap on Start the run never begins: the playback says it ends otherwise.
  fizzrun::Replay changed = recorded;
  // The first two inputs are the press and release of the tap, since nothing was pushed before
  // them.
  changed.inputs.erase(changed.inputs.begin(), changed.inputs.begin() + 2);
  ASSERT_TRUE(fizzrun::writeReplay(file, changed, problem)) << problem;
  const CommandRun otherwise = replay(file, save);
  // Status 1 is for a replay that played but ended differently; one that cannot be played at all
  // gives 2.
  EXPECT_EQ(otherwise.status, 1);
  EXPECT_NE(readText(save + ".err").find("ends otherwise than recorded"), std::string::npos)
      << readText(save + ".err");
}

TEST(ReplayTest, AReplayThatCannotBePlayedIsOneLineAndExit2) {
  TempFolder folder("replay", "bad");
  const std::string good = folder.file("good.json");
  folder.write("run.fzs", "until MainMenu\ndrag 540 900 700 900 5\nframes 10\n");
  const CommandRun made =
      runCommand(quoted(FIZZRUN_GAME_BINARY) + " --headless --script " +
                 quoted(folder.file("run.fzs")) + " --content " + quoted(kGameContentFolder) +
                 " --save-dir " + quoted(folder.file("maker")) + " --record " + quoted(good));
  ASSERT_EQ(made.status, 0);
  const std::string text = readText(good);
  // The untouched file must play first, so that a refusal further down can be put down to the
  // change made to it.
  ASSERT_EQ(replay(good, folder.file("first")).status, 0) << readText(folder.file("first.err"));

  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    const auto at = t.find(from);
    // A pattern that is not found fails the test here; otherwise the unchanged replay would be
    // played as if it were damaged.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // Skips the 11 characters of the key, its colon and the opening quote, then takes the 16 of the
  // hash.
  const std::string hash = text.substr(text.find("\"content\":\"") + 11, 16);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // The edited rows stay valid JSON, so they get past parsing to the check they are meant for. For
  // the frame count, the old number becomes the value of an extra member, "was".
  const Case cases[] = {
      {"truncated", text.substr(0, text.size() / 2), "cannot be played"},
      {"an input on a frame past its end",
       replaced("\"inputs\":[[", "\"inputs\":[[999999999,\"move\",1,1],["),
       "a bad input at entry 1"},
      {"a frame count that is no number", replaced("\"frames\":", "\"frames\":\"x\",\"was\":"),
       "a bad frame count"},
      {"a stored block under a name the game has not",
       replaced("\"blocks\":{}", "\"blocks\":{\"Evil\":\"{}\"}"),
       "a stored block of no known name"},
      {"a content file", readText(kGameContentFolder + "/project.json"), "not a fizzrun replay"},
      {"a sound clip", readText(kGameContentFolder + "/clips/click.wav"), "cannot be played"},
      {"nested past its depth", std::string(5000, '[') + std::string(5000, ']'),
       "cannot be played"},
      {"made on other content", replaced(hash, "0123456789abcdef"),
       "was recorded on other content"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder.file("bad.json");
    {
      // Binary mode keeps the sound clip's bytes as they are, and the inner block closes the file
      // before the game opens it.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    const std::string save = folder.file("save");
    fs::create_directories(save);
    const CommandRun run = replay(file, save);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing is played";
    const std::string err = readText(save + ".err");
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Exactly one line break, so an error with further lines after it fails even if the expected
    // words are there.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(save + "/progress.db"));
  }
}

}  // namespace
}  // namespace fizzrun_test

/*
 * Plays the chosen levels one after another in one process and turns each into a table row and a
 * replay. The requested levels are resolved to indexes before the first is played for its row. For
 * each one Session resets the shared state, loads the scene, lets the bot steer frame by frame to
 * the jump, waits out the finale and the clear screen, then saves the replay and tears the loop
 * down. The run's state lives in global platform services and the Data blocks, so start and stop
 * must bracket each run. A fault is text in its row and does not keep the remaining levels from
 * being played.
 */
#include "playtest.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

#include "data/block_fields.h"
#include "data/save_persistence.h"
#include "flow/level_manager.h"
#include "headless_driver.h"
#include "level/level_behvaior.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sound_log.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/random.h"
#include "platform/core/text_parse.h"
#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_outbox.h"
#include "platform/services/haptics.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/ui_system.h"
#include "playtest_bot.h"
#include "replay.h"
#include "run/player_behavior.h"
#include "ui/level_clear_handler.h"

namespace fizzrun {

const char* const kPlaytestHelp =
    "usage: fizzrun-author playtest [LEVEL...|--all] [--chart FILE.svg] [--replays DIR]\n"
    "                              [--content DIR]\n"
    "\n"
    "Plays each LEVEL (a template name such as Level03, or its number from 1; --all or none:\n"
    "every level of the game scene, in play order) headless from a fresh save, at 1/60 s a\n"
    "frame and seed 1, with a bot that reads the track ahead and steers by drags: the better\n"
    "panel of every gate, the shape the next wall wants, clear of the hazards, and every\n"
    "diamond and bottle pickup that costs no balls. One row per level: its map, pieces, the\n"
    "stored reachable count, the bot's count at the jump, the fizz power and the goal zone,\n"
    "hazard pieces and hits, diamonds taken of those on the track, the reward the level-clear\n"
    "screen paid (+gift where it offered the chests), and the CPU time.\n"
    "\n"
    "Each level's replay is kept as DIR/NAME.json (default playtest-replays); `fizzrun --replay`\n"
    "plays it again. --chart draws the curve of the levels played as an SVG.\n"
    "\n"
    "Exit 1 when a level cannot be cleared, or a run without hazard hits ends below the\n"
    "stored count (the row says which); 2 when the content or the options are unusable.\n";

namespace {

namespace fs = std::filesystem;
using GameDataTypes::GameState;
using GameDataTypes::UIPanel;

// A fixed step makes the frame limits below simulated time, whatever the machine's speed: 1200
// frames are 20 s, 6000 are 100 s and 1800 are 30 s.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// The opening takes about two seconds; a run of any of our levels under half a minute; the
// finale and the screen's delay a few seconds more.
constexpr int kMostOpeningFrames = 1200;
constexpr int kMostRunFrames = 6000;
constexpr int kMostFinaleFrames = 1800;
// The level-clear screen pays as it comes; two seconds see the balance settle.
constexpr int kPayingFrames = 120;

// Everything a level's run leaves behind in the blocks, which outlive scenes and loops.
void freshBlocks(Data& data) {
  data.SettingsData() = SettingsData{};
  data.GameStateData() = GameStateData{};
  data.CoinData() = CoinData{};
  data.LevelData() = LevelData{};
  data.ScoreData() = ScoreData{};
  data.UIData() = UIData{};
  data.PlayerData() = PlayerData{};
  data.ControllerData() = ControllerData{};
  data.EffectData() = EffectData{};
}

// What a run leaves in the platform's records between levels.
void drainRecords() {
  // The returned records are discarded; taking them is what empties the buffers, so one level's
  // entries do not carry over into the next.
  platform::log::takeRecent();
  platform::takeRecentSoundRequests();
  platform::haptics().takeRecent();
  platform::takeRecentReports();
}

// False both when the text does not parse and when the driver reports a failed run. The parse
// error is not passed on, so the caller words its own fault.
bool runScript(HeadlessDriver& driver, const std::string& text) {
  std::istringstream in(text);
  std::string error;
  const auto lines = readScript(in, error);
  return lines && driver.run(*lines) == 0;
}

// Keeps at most one running app at a time and reuses itself for level after level. The content
// loader is held by reference and must outlive the session.
class Session {
 public:
  Session(platform::ContentLoader& content, std::string hash, std::string replays)
      : content_(content), hash_(std::move(hash)), replays_(std::move(replays)) {}

  // The names of the game's levels, in play order, from a scene load of the first.
  std::vector<std::string> levelNames() {
    std::vector<std::string> names;
    // The list of levels hangs on the scene's PlayerBehavior, so a scene must be loaded to read
    // it; the names are copied out before stop destroys that scene.
    start(0);
    if (PlayerBehavior::instance)
      for (const auto& level : PlayerBehavior::instance->levelChoice.levels) {
        const std::string* name = level ? platform::assets().nameOf(level.get()) : nullptr;
        // A level without a known name keeps its place as an empty string, because positions in
        // this list are used as level indexes.
        names.push_back(name ? *name : "");
      }
    stop();
    return names;
  }

  PlaytestRow play(int index, const std::string& name);

 private:
  void start(int index);
  void stop();
  // The run from the start control to the jump; false when it took too long.
  bool run(PlaytestBot& bot, PlaytestRow& row);
  void finish(PlaytestRow& row);

  platform::ContentLoader& content_;
  std::string hash_;
  std::string replays_;
  Replay replay_;
  std::unique_ptr<platform::FrameLoop> loop_;
  // Declared after loop_ so that it is destroyed first: it was built on a reference to that loop.
  std::unique_ptr<HeadlessDriver> driver_;
  Data data;
};

// A fresh app with a fresh save whose level counters name `index`, as the game starts it.
void Session::start(int index) {
  // The blocks are reset before the scene loads, so that objects set up during the load do not
  // find the previous level's values.
  freshBlocks(data);
  drainRecords();
  platform::input() = platform::Input{};
  // The empty memory store goes in before the save below, so the level counters land there and
  // nothing from an earlier run's store remains.
  platform::installKeyValueStore(platform::makeMemoryStore());
  LevelData level;
  level.currentLevel = level.continousLevel = index;
  SavePersistence::SaveDataObject(level);
  replay_ = Replay{};
  replay_.contentHash = hash_;
  replay_.seed = kSeed;
  replay_.frameTime = kFrameTime;
  replay_.display = platform::plainDisplay(kScreenWidth, kScreenHeight);
  // Taken after the save, so the replay's starting blocks include the level counters just stored.
  replay_.blocks = storedBlockTexts();
  // Seeded before the scene loads, so random draws made during the load repeat as well as those
  // made in play.
  platform::seedRandom(kSeed);
  platform::setDisplay(replay_.display);
  // In the order the game's own start installs them.
  loop_ = std::make_unique<platform::FrameLoop>();
  platform::physics().install(*loop_);
  recordInput(*loop_, replay_);
  loop_->addBeforeFrame([] { platform::input().beginFrame(); });
  platform::ui().install(*loop_);
  content_.attach(loop_->scene());
  loop_->scene().load();
  driver_ = std::make_unique<HeadlessDriver>(*loop_, kFrameTime);
}

void Session::stop() {
  // Nothing was started, or it was already stopped, so there is nothing to tear down.
  if (!loop_) return;
  // The quit is sent while the scene still exists. The driver then goes before the loop it refers
  // to, and the records are drained last to catch what the quit itself leaves.
  loop_->sendAppQuit();
  driver_.reset();
  loop_.reset();
  // The layer matrix belongs to the global physics world, not to the loop, so it would otherwise
  // carry over into the next level.
  platform::physics().setLayerMatrix(platform::LayerMatrix());
  drainRecords();
}

bool Session::run(PlaytestBot& bot, PlaytestRow& row) {
  for (int i = 0; i < kMostRunFrames; ++i) {
    // Checked before steering, so no input is queued once play has left Gameplay. True means only
    // that it left: a game over returns true as well, with reached still 0, and the caller tells
    // the two apart.
    const GameState state = data.GameStateData().currentState;
    if (state != GameState::Gameplay) {
      if (state == GameState::Jump) row.reached = data.PlayerData().playerBalls;
      return true;
    }
    // The order within a frame matters: steer queues the finger's input, the frame consumes it,
    // and observe then judges hits and pickups from the new position.
    bot.steer();
    driver_->runFrames(1);
    bot.observe();
  }
  return false;
}

void Session::finish(PlaytestRow& row) {
  // The finger is lifted and one more frame is run before the frame count and the ending are
  // taken, so both include the release. This needs the live loop and driver, so it has to come
  // before stop.
  platform::input().queueRelease();
  driver_->runFrames(1);
  replay_.frames = loop_->time().frameCount;
  replay_.ending = replayEnding(driver_->dump());
  std::error_code ec;
  fs::create_directories(replays_, ec);
  std::string problem;
  const std::string file = (fs::path(replays_) / (row.name + ".json")).string();
  // A passing row fails here if its replay cannot be written; a row that already has a fault keeps
  // it and gains the replay's path.
  if (!writeReplay(file, replay_, problem) && row.fault.empty())
    row.fault = "its replay " + file + " " + problem;
  else if (!row.fault.empty())
    row.fault += " (replay: " + file + ")";
}

PlaytestRow Session::play(int index, const std::string& name) {
  PlaytestRow row;
  row.name = name;
  row.index = index;
  // std::clock counts processor time, not wall time. The span covers loading, play, saving the
  // replay and teardown.
  const std::clock_t began = std::clock();
  start(index);
  // A plain pointer into the loaded scene, to be used only until stop.
  const LevelBehvaior* level =
      PlayerBehavior::instance ? PlayerBehavior::instance->levelChoice.activeLevel.get() : nullptr;
  if (!level) {
    // Without a level nothing is played, so this row returns without a replay and with seconds
    // left at 0.
    row.fault = "no level was built";
    stop();
    return row;
  }
  row.pieces = level->object().node().childCount();
  row.stored = level->maxPossibleBalls;
  // The script waits up to 1200 frames for the main menu and then clicks Start. A failure still
  // goes through finish below, so the replay shows how far the opening got.
  if (!runScript(*driver_,
                 "until MainMenu max " + std::to_string(kMostOpeningFrames) + "\nclick Start\n")) {
    row.fault = "the run could not be started from the menu";
  } else {
    // The map the scene shows for this level, once it has set up.
    loop_->scene().forEachObject([&](platform::Object& o) {
      if (const auto* maps = o.getComponent<LevelManager>())
        for (std::size_t i = 0; i < maps->Maps.size(); ++i)
          if (maps->Maps[i] && maps->Maps[i]->activeInHierarchy()) {
            row.map = static_cast<int>(i);
            row.mapName = maps->Maps[i]->name();
          }
    });
    // The bot surveys the track once, when it is built, so it is made only after the run has
    // started and before the first steered frame.
    PlaytestBot bot(level->object());
    row.hazardPieces = bot.hazardPieces();
    row.diamondsOnTrack = bot.diamondsOnTrack();
    if (!run(bot, row)) {
      row.fault = "the run never reached the jump";
    } else if (data.GameStateData().currentState == GameState::GameOver) {
      row.fault = "cannot be cleared: the player fell";
    } else {
      // First the state has to become LevelClear, then the panel has to come up, each within its
      // own limit of 1800 frames. A game over ends the first wait early and gets the same fault as
      // running out of frames.
      for (int i = 0;
           i < kMostFinaleFrames && data.GameStateData().currentState != GameState::LevelClear &&
           data.GameStateData().currentState != GameState::GameOver;
           ++i)
        driver_->runFrames(1);
      if (data.GameStateData().currentState != GameState::LevelClear) {
        row.fault = "cannot be cleared: the finale never ended in a clear";
      } else {
        for (int i = 0;
             i < kMostFinaleFrames && data.UIData().currentlyActivePanel != UIPanel::LevelClear;
             ++i)
          driver_->runFrames(1);
        driver_->runFrames(kPayingFrames);
        // These values are read from the blocks only after the paying frames, once the screen has
        // had time to settle the reward.
        row.power = data.PlayerData().forceMult;
        row.zone = data.CoinData().goalMultiplier;
        row.reward = data.CoinData().diamondsToAdd;
        loop_->scene().forEachObject([&](platform::Object& o) {
          if (const auto* screen = o.getComponent<LevelClearHandler>())
            row.gift = row.gift || (screen->GiftButton && screen->GiftButton->activeInHierarchy());
        });
      }
    }
    row.hazardHits = bot.hazardHits();
    row.diamondsTaken = bot.diamondsTaken();
    // A shortfall counts only in a run without hits: reaching 80 of a stored 100 fails with no
    // hit, but passes with one.
    if (row.fault.empty() && row.hazardHits == 0 && row.reached < row.stored)
      row.fault = "reached " + std::to_string(row.reached) + " of the stored " +
                  std::to_string(row.stored) + " without a hazard hit";
  }
  finish(row);
  stop();
  row.seconds = static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC;
  return row;
}

// The column widths here must match those in printRow, or the headings drift away from their
// values.
void printHeader() {
  std::cout << std::left << std::setw(10) << "level" << std::right << std::setw(8) << "map"
            << std::setw(7) << "pieces" << std::setw(7) << "stored" << std::setw(8) << "reached"
            << std::setw(7) << "power" << std::setw(6) << "zone" << std::setw(8) << "hazards"
            << std::setw(6) << "hits" << std::setw(10) << "diamonds" << std::setw(11) << "reward"
            << std::setw(8) << "cpu s"
            << "  result\n";
}

void printRow(const PlaytestRow& r) {
  // Composed values are built as whole strings first, because setw pads only the next item
  // written: "4/6" sent in parts would pad just the 4. The separate streams also keep the fixed
  // two-decimal format from sticking to std::cout.
  std::ostringstream diamonds, power, seconds;
  diamonds << r.diamondsTaken << '/' << r.diamondsOnTrack;
  power << std::fixed << std::setprecision(2) << r.power;
  seconds << std::fixed << std::setprecision(2) << r.seconds;
  std::cout << std::left << std::setw(10) << r.name << std::right << std::setw(8) << r.mapName
            << std::setw(7) << r.pieces << std::setw(7) << r.stored << std::setw(8) << r.reached
            << std::setw(7) << power.str() << std::setw(6) << ("x" + std::to_string(r.zone))
            << std::setw(8) << r.hazardPieces << std::setw(6) << r.hazardHits << std::setw(10)
            << diamonds.str() << std::setw(11)
            << (std::to_string(static_cast<int>(r.reward)) + (r.gift ? " +gift" : ""))
            << std::setw(8) << seconds.str() << "  "
            << (r.fault.empty() ? "ok" : "FAIL: " + r.fault) << '\n'
            << std::flush;
}

}  // namespace

int playtest(const PlaytestOptions& options) {
  std::unique_ptr<platform::ContentLoader> content;
  try {
    content = std::make_unique<platform::ContentLoader>(options.contentDir);
  } catch (const platform::ContentError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
  std::string problem;
  const std::string hash = contentHash(options.contentDir, problem);
  // An empty hash is the failure signal, with the reason in problem. The hash goes into each
  // replay, so no level is played without one.
  if (hash.empty()) {
    std::cerr << "fizzrun-author playtest: " << problem << '\n';
    return 2;
  }
  platform::audioOutput().open(platform::AudioMode::Silent);
  Session session(*content, hash, options.replays);
  const std::vector<std::string> names = session.levelNames();
  std::vector<int> chosen;
  for (const std::string& level : options.levels) {
    int number = 0;
    // An exact name wins over a number. Otherwise "3" means index 2, while 0 or a number above the
    // count of levels is refused. A level asked for twice is played twice.
    auto at = std::find(names.begin(), names.end(), level);
    if (at == names.end() && platform::parseNumber(level, number) && number >= 1 &&
        number <= static_cast<int>(names.size()))
      at = names.begin() + (number - 1);
    if (at == names.end()) {
      std::cerr << "fizzrun-author playtest: the game has no level "
                << platform::quotedPrefix(level) << '\n';
      return 2;
    }
    chosen.push_back(static_cast<int>(at - names.begin()));
  }
  if (options.levels.empty())
    for (int i = 0; i < static_cast<int>(names.size()); ++i) chosen.push_back(i);
  // Unknown levels have already returned, so this is reached only when the scene gave no names at
  // all.
  if (chosen.empty()) {
    std::cerr << "fizzrun-author playtest: the game scene lists no levels\n";
    return 2;
  }
  printHeader();
  std::vector<PlaytestRow> rows;
  int status = 0;
  // Each row is printed and flushed as its level ends, so a long run shows progress. One fault
  // sets the status to 1 for good, but the other levels are still played.
  for (const int index : chosen) {
    rows.push_back(session.play(index, names[static_cast<std::size_t>(index)]));
    printRow(rows.back());
    if (!rows.back().fault.empty()) status = 1;
  }
  platform::audioOutput().close();
  // The faults are repeated on the error stream, where they stay visible when the table is
  // redirected.
  for (const PlaytestRow& r : rows)
    if (!r.fault.empty()) std::cerr << r.name << ": " << r.fault << '\n';
  if (!options.chart.empty()) {
    std::ofstream out(options.chart, std::ios::trunc);
    out << playtestChart(rows);
    // A stream that failed to open stays failed, so this one check covers both opening and
    // writing. An unwritable chart returns 2 even when a level has already failed with 1.
    if (!out.flush()) {
      std::cerr << options.chart << ": cannot be written\n";
      return 2;
    }
  }
  return status;
}

}  // namespace fizzrun

// Progress on disk: the texts the blocks are stored as, loading them back in place, what the
// data manager loads and saves over a scene's life, and stores that cannot be read.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/block_fields.h"
#include "data/blocks.h"
#include "data/data.h"
#include "data/data_manager.h"
#include "data/save_persistence.h"
#include "loop_support.h"
#include "platform/core/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/storage/field_json.h"
#include "platform/storage/key_value_store.h"
#include "store_support.h"

using namespace fizzrun;
using namespace fizzrun::GameDataTypes;
using fizzrun_test::takeErrorLines;
using fizzrun_test::TempFolder;

namespace {

// A game scene as far as persistence goes: the data manager alone, built by every load, and one
// frame run so that it is fully started.
struct DataManagerScene {
  DataManagerScene() {
    loop.scene().setLoader(
        [](platform::Scene& s) { s.createObject("DataManager").addComponent<DataManager>(); });
    loop.scene().load();
    loop.runFrame(fizzrun_test::kFrame);
  }
  DataManager* manager() const {
    platform::Object* object = loop.scene().find("DataManager");
    return object ? object->getComponent<DataManager>() : nullptr;
  }
  mutable platform::FrameLoop loop;
};

// A progress file in a directory of its own. The blocks are process-wide, so they are put back
// afterwards, and the memory store is reinstalled so nothing else writes into the directory.
class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::log::takeRecent();
    savedSettings_ = data.SettingsData();
    savedCoin_ = data.CoinData();
    savedLevel_ = data.LevelData();
    savedScore_ = data.ScoreData();
    savedPlayer_ = data.PlayerData();
    savedGameState_ = data.GameStateData();
    data.SettingsData() = SettingsData{};
    data.CoinData() = CoinData{};
    data.LevelData() = LevelData{};
    data.ScoreData() = ScoreData{};
    data.PlayerData() = PlayerData{};
    openStore();
    EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
  }
  void TearDown() override {
    platform::installKeyValueStore(platform::makeMemoryStore());
    data.SettingsData() = savedSettings_;
    data.CoinData() = savedCoin_;
    data.LevelData() = savedLevel_;
    data.ScoreData() = savedScore_;
    data.PlayerData() = savedPlayer_;
    data.GameStateData() = savedGameState_;
    platform::log::takeRecent();
    platform::log::setEcho(true);
  }

  std::string path() const { return dir.file("progress.db"); }
  void openStore() { platform::installKeyValueStore(platform::openSqliteStore(path())); }
  // Closes the file and opens it again, as the next run of the app would.
  void reopen() {
    platform::installKeyValueStore(platform::makeMemoryStore());
    openStore();
  }
  static std::string stored(std::string_view key) { return platform::keyValueStore().getText(key); }
  static void store(std::string_view key, std::string_view text) {
    platform::keyValueStore().setText(key, text);
  }

  // Saves `saved`, checks the text that reached the file, and loads it over `target`, whose
  // every field differs, so each member must be read back into its own field.
  template <class Block>
  void expectStoredAs(const Block& saved, Block target, std::string_view text) {
    SCOPED_TRACE(kBlockName<Block>);
    SavePersistence::SaveDataObject(saved);
    reopen();
    EXPECT_EQ(stored(kBlockName<Block>), text);
    SavePersistence::LoadDataObject(target);
    EXPECT_EQ(platform::fieldsToJson(target), text);
  }

  TempFolder dir{"store"};
  Data data;

 private:
  SettingsData savedSettings_;
  CoinData savedCoin_;
  LevelData savedLevel_;
  ScoreData savedScore_;
  PlayerData savedPlayer_;
  GameStateData savedGameState_;
};

std::vector<bool> flags(std::initializer_list<int> owned, std::size_t size = 10) {
  std::vector<bool> out(size, false);
  for (int i : owned) out[static_cast<std::size_t>(i)] = true;
  return out;
}

// A balance with every field set apart from its default.
CoinData richCoins() {
  CoinData c;
  c.current_diamonds = 12.5f;
  c.diamondsToAdd = 0.1f;
  c.currentSkinMintIndex = 3;
  c.currentColaIndex = 2;
  c.diamondCollectedPerLevel = 7.0f;
  c.progress_diamond = 200.0f;
  c.fillPrev = 0.25f;
  c.fillCurrent = 0.3f;
  c.DiamondCost = 150;
  c.DiamondLvl = 4;
  c.MintCost = 90;
  c.MintLvl = 2;
  c.goalMultiplier = 5;
  c.unlockedMints = flags({1, 3, 9});
  c.unlockedColas = flags({1, 2});
  c.enabledCola = ColaVariants::LemonLime;
  c.enabledMint = MintVariants::Apple;
  return c;
}

constexpr std::string_view kRichCoinsText =
    R"({"current_diamonds":12.5,"diamondsToAdd":0.1,"currentSkinMintIndex":3,"currentColaIndex":2,)"
    R"("diamondCollectedPerLevel":7,"progress_diamond":200,"fillPrev":0.25,"fillCurrent":0.3,)"
    R"("DiamondCost":150,"DiamondLvl":4,"MintCost":90,"MintLvl":2,"goalMultiplier":5,)"
    R"("unlockedMints":[false,true,false,true,false,false,false,false,false,true],)"
    R"("unlockedColas":[false,true,true,false,false,false,false,false,false,false],)"
    R"("enabledCola":4,"enabledMint":3})";

// ---- stored texts ---------------------------------------------------------------------------

TEST_F(PersistenceTest, EachLoadedBlockIsStoredAsItsExactTextAndReadsBack) {
  expectStoredAs(SettingsData{true, false}, SettingsData{false, true},
                 R"({"isSound":true,"isVibration":false})");
  expectStoredAs(richCoins(), CoinData{}, kRichCoinsText);
  expectStoredAs(LevelData{11, 11, 31}, LevelData{0, 0, 0},
                 R"({"currentLevel":11,"continousLevel":11,"maxLevel":31})");
  expectStoredAs(ScoreData{1234, 98765}, ScoreData{}, R"({"score":1234,"highscore":98765})");
}

TEST_F(PersistenceTest, FloatsAreStoredShortAndReadBackToTheSameValue) {
  struct Row {
    float value;
    std::string_view text;
  };
  const Row rows[] = {
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {-0.75f, "-0.75"},
      {-152.44238f, "-152.44238"},  // a value a double-based writer stretches to 17 digits
      {200.0f, "200"},
      {3e9f, "3e+09"},  // whole, but past any 32-bit integer: the exponent form is shorter
      {1e-7f, "1e-07"},
      {FLT_MIN, "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {FLT_MAX, "3.4028235e+38"},  // a little above FLT_MAX as written, yet it must read back
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CoinData coins;
    coins.current_diamonds = row.value;
    SavePersistence::SaveDataObject(coins);
    const std::string text = stored("CoinData");
    EXPECT_EQ(text.substr(0, text.find(',')), R"({"current_diamonds":)" + std::string(row.text));

    CoinData loaded;
    SavePersistence::LoadDataObject(loaded);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.current_diamonds),
              std::bit_cast<std::uint32_t>(row.value));
  }
  EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
}

// One float, so the sweep below costs little more than the number's own text.
struct Reading {
  float value = 0.0f;
};
void describe(platform::Schema<Reading>& s) { s.field("value", &Reading::value); }

TEST(FieldJson, FloatsAcrossTheWholeRangeReadBackBitForBit) {
  // A spread of bit patterns: every exponent, many mantissas, both signs.
  for (std::uint64_t bits = 1; bits < (1ull << 32); bits += 1000003) {
    const Reading written{std::bit_cast<float>(static_cast<std::uint32_t>(bits))};
    if (!std::isfinite(written.value)) continue;
    const std::string text = platform::fieldsToJson(written);
    Reading loaded;
    std::string problem;
    ASSERT_TRUE(platform::fieldsFromJson(text, loaded, problem)) << problem << ": " << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(loaded.value), static_cast<std::uint32_t>(bits)) << text;
  }
}

TEST_F(PersistenceTest, PlayerDataIsWrittenWithItsFieldsAndNeverLoaded) {
  platform::FrameLoop loop;
  platform::Object& ramp = loop.scene().createObject("Ramp");
  PlayerData& player = data.PlayerData();
  player.isPlayerDead = true;
  player.currentPlayerPos = platform::Vec3(1.5f, 0.0f, -2.0f);
  player.buildingPieces = {ramp.ref()};
  player.PosDiff = 0.25f;
  player.forceMult = 0.5f;
  player.speed = 8.0f;
  player.origSpeed = 6.5f;
  player.playerBalls = 12;
  player.shape = ShapeMode::Triangle;
  player.isShapeShrink = true;
  SavePersistence::SaveDataObject(player);
  reopen();
  EXPECT_EQ(stored("PlayerData"),
            R"({"isPlayerDead":true,"currentPlayerPos":[1.5,0,-2],"buildingPieces":["Ramp"],)"
            R"("isMouseDown":false,"PosDiff":0.25,"forceMult":0.5,"speed":8,"origSpeed":6.5,)"
            R"("playerBalls":12,"shape":2,"isShapeDestroy":false,"isShapeShrink":true})");

  player.playerBalls = 3;
  DataManagerScene game;
  EXPECT_EQ(data.PlayerData().playerBalls, 3) << "a scene load must not read PlayerData";
}

// ---- loading in place -----------------------------------------------------------------------

TEST_F(PersistenceTest, AStoredFlagArrayBringsItsOwnLength) {
  struct Row {
    std::string_view stored;
    std::vector<bool> loaded;
  };
  const Row rows[] = {
      {"[false,true,false,false,false,false,false,false,false,false,true,true]",
       flags({1, 10, 11}, 12)},
      {"[false,true]", flags({1}, 2)},
      {"[]", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    store("CoinData", R"({"unlockedMints":)" + std::string(row.stored) + "}");
    CoinData coins;
    SavePersistence::LoadDataObject(coins);
    EXPECT_EQ(coins.unlockedMints, row.loaded);
    EXPECT_EQ(coins.unlockedColas, flags({})) << "the other array is not in the text";
  }
  EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
}

TEST_F(PersistenceTest, AbsentMembersKeepTheirFieldsAndUnknownOnesAreIgnored) {
  // An older or newer version of the game may have stored other fields.
  store("CoinData", R"({"secretBonus":99,"MintLvl":8,"unlockedColas":[false,true,false,true],)"
                    R"("enabledCola":9,"nested":{"a":[1,2]}})");
  store("LevelData", "");
  CoinData coins = richCoins();
  SavePersistence::LoadDataObject(coins);
  LevelData level{4, 5, 6};
  SavePersistence::LoadDataObject(level);

  CoinData expected = richCoins();
  expected.MintLvl = 8;
  expected.unlockedColas = flags({1, 3}, 4);
  expected.enabledCola = ColaVariants::Tangerine;
  EXPECT_EQ(platform::fieldsToJson(coins), platform::fieldsToJson(expected));
  EXPECT_EQ(platform::fieldsToJson(level), platform::fieldsToJson(LevelData{4, 5, 6}));
  EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
}

// Stored texts the game did not write, or that were damaged: each member that fits still
// applies, the rest keep their values, one line names the block, and the text stays as it is.
TEST_F(PersistenceTest, AnUnreadableRecordKeepsWhatItCannotGive) {
  struct Row {
    std::string_view name;
    std::string_view text;
    std::function<void(CoinData&)> applied;  // what the readable members change
  };
  const auto nothing = [](CoinData&) {};
  const Row rows[] = {
      {"cut off", R"({"current_diamonds":40,"MintLvl":)", nothing},
      {"not JSON", "diamonds=40", nothing},
      {"an array", "[40,1]", nothing},
      {"a bare number", "40", nothing},
      {"text for a number", R"({"current_diamonds":"lots","MintLvl":7})",
       [](CoinData& c) { c.MintLvl = 7; }},
      {"number for a flag", R"({"unlockedMints":[false,1],"DiamondLvl":9})",
       [](CoinData& c) { c.DiamondLvl = 9; }},
      {"fraction for an integer", R"({"MintCost":2.5,"fillPrev":0.5})",
       [](CoinData& c) { c.fillPrev = 0.5f; }},
      {"integer past 32 bits", R"({"DiamondLvl":4294967296,"MintCost":1})",
       [](CoinData& c) { c.MintCost = 1; }},
      {"integer past 64 bits signed", R"({"DiamondLvl":18446744073709551615,"MintCost":1})",
       [](CoinData& c) { c.MintCost = 1; }},
      {"number past any float", R"({"current_diamonds":1e39,"MintCost":1})",
       [](CoinData& c) { c.MintCost = 1; }},
      {"null for a number", R"({"current_diamonds":null,"enabledMint":5})",
       [](CoinData& c) { c.enabledMint = MintVariants::Kiwi; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    data.CoinData() = richCoins();
    const LevelData level{11, 11, 31};
    SavePersistence::SaveDataObject(level);
    data.LevelData() = LevelData{};
    store("CoinData", row.text);
    takeErrorLines();

    {
      DataManagerScene game;  // loads every block on creation
      CoinData expected = richCoins();
      row.applied(expected);
      EXPECT_EQ(platform::fieldsToJson(data.CoinData()), platform::fieldsToJson(expected));
      EXPECT_EQ(platform::fieldsToJson(data.LevelData()), platform::fieldsToJson(level))
          << "one unreadable record must not stop the others";
      const std::vector<std::string> errors = takeErrorLines();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("CoinData"), std::string::npos) << errors[0];

      game.loop.sendAppQuit();
    }
    reopen();
    EXPECT_EQ(stored("CoinData"), row.text) << "kept as it was until the block is saved";

    SavePersistence::SaveDataObject(data.CoinData());
    EXPECT_EQ(stored("CoinData"), platform::fieldsToJson(data.CoinData()));
  }
}

// A skin value indexes the owned flags and the colour tables, so a stored number that names no
// skin must not reach the block: the field keeps its value and the record's other members apply.
TEST_F(PersistenceTest, AStoredSkinThatIsNoSkinKeepsTheField) {
  for (std::string_view text :
       {R"({"enabledMint":10,"MintLvl":3})", R"({"enabledMint":-1,"MintLvl":3})",
        R"({"enabledMint":"BlueCola","MintLvl":3})"}) {
    SCOPED_TRACE(text);
    store("CoinData", text);
    CoinData coins = richCoins();
    SavePersistence::LoadDataObject(coins);
    CoinData expected = richCoins();
    expected.MintLvl = 3;
    EXPECT_EQ(platform::fieldsToJson(coins), platform::fieldsToJson(expected));
    const std::vector<std::string> errors = takeErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("enabledMint"), std::string::npos) << errors[0];
  }
}

// ---- the data manager -----------------------------------------------------------------------

TEST_F(PersistenceTest, FirstStartOwnsOnlyTheDefaultSkinsAndWritesNothing) {
  DataManagerScene game;
  EXPECT_EQ(DataManager::instance, game.manager());
  EXPECT_EQ(data.CoinData().unlockedMints, flags({1}));
  EXPECT_EQ(data.CoinData().unlockedColas, flags({1}));
  CoinData expected;
  expected.unlockedMints = flags({1});
  expected.unlockedColas = flags({1});
  EXPECT_EQ(platform::fieldsToJson(data.CoinData()), platform::fieldsToJson(expected));
  EXPECT_EQ(platform::fieldsToJson(data.LevelData()), platform::fieldsToJson(LevelData{}));
  for (std::string_view key : {"SettingsData", "CoinData", "LevelData", "ScoreData"})
    EXPECT_EQ(stored(key), "") << key;
  EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
}

TEST_F(PersistenceTest, ShortFlagArraysGrowToHoldTheDefaultSkin) {
  // A record stored with short arrays leaves them short in memory until the next load.
  struct Row {
    std::vector<bool> before;
    std::vector<bool> after;
  };
  const Row rows[] = {
      {{}, {false, true}},
      {{false}, {false, true}},
      {{true}, {true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.before.size());
    data.CoinData().unlockedMints = row.before;
    data.CoinData().unlockedColas = row.before;
    { DataManagerScene game; }
    EXPECT_EQ(data.CoinData().unlockedMints, row.after);
    EXPECT_EQ(data.CoinData().unlockedColas, row.after);
  }

  // With such a record stored, every scene load grows the arrays and then takes the record's.
  store("CoinData", R"({"unlockedMints":[true],"unlockedColas":[]})");
  DataManagerScene game;
  game.loop.scene().reloadNow();
  EXPECT_EQ(data.CoinData().unlockedMints, std::vector<bool>{true});
  EXPECT_EQ(data.CoinData().unlockedColas, std::vector<bool>{});
}

TEST_F(PersistenceTest, AReloadBringsBackTheStoredValuesOverUnsavedChanges) {
  DataManagerScene game;
  CoinData coins = richCoins();
  data.CoinData() = coins;
  data.LevelData() = LevelData{11, 11, 31};
  DataManager::instance->SaveData(data.CoinData());
  DataManager::instance->SaveData(data.LevelData());

  // Changed after the last save: lost with the reload.
  data.CoinData().current_diamonds = 999.0f;
  data.CoinData().unlockedMints = flags({1, 2, 3, 4});
  data.LevelData().currentLevel = 3;
  // Never stored: nothing to bring back, so they stay.
  data.SettingsData().isSound = true;
  data.GameStateData().currentState = GameState::Gameplay;

  game.loop.scene().requestReload();
  game.loop.runFrame(fizzrun_test::kFrame);
  ASSERT_EQ(game.loop.scene().loadCount(), 2);
  EXPECT_EQ(DataManager::instance, game.manager());

  EXPECT_EQ(platform::fieldsToJson(data.CoinData()), platform::fieldsToJson(coins));
  EXPECT_EQ(platform::fieldsToJson(data.LevelData()),
            platform::fieldsToJson(LevelData{11, 11, 31}));
  EXPECT_TRUE(data.SettingsData().isSound);
  EXPECT_EQ(data.GameStateData().currentState, GameState::Gameplay);
}

TEST_F(PersistenceTest, QuittingSavesTheSettingsOnly) {
  store("CoinData", kRichCoinsText);
  {
    DataManagerScene game;
    data.SettingsData() = SettingsData{true, true};
    data.CoinData().current_diamonds = 77.0f;
    data.ScoreData().score = 5;
    game.loop.sendAppQuit();
  }
  reopen();
  EXPECT_EQ(stored("SettingsData"), R"({"isSound":true,"isVibration":true})");
  EXPECT_EQ(stored("CoinData"), kRichCoinsText);
  EXPECT_EQ(stored("ScoreData"), "");
  EXPECT_EQ(stored("LevelData"), "");
}

TEST_F(PersistenceTest, SaveAllDataStoresTheFourBlocksThatALoadReadsBack) {
  DataManagerScene game;
  data.SettingsData() = SettingsData{false, true};
  data.CoinData() = richCoins();
  data.LevelData() = LevelData{2, 40, 31};
  data.ScoreData() = ScoreData{10, 20};
  DataManager::instance->SaveAllData();
  reopen();

  data.SettingsData() = SettingsData{};
  data.CoinData() = CoinData{};
  data.LevelData() = LevelData{};
  data.ScoreData() = ScoreData{};
  DataManager::instance->LoadAllData();
  EXPECT_EQ(platform::fieldsToJson(data.SettingsData()), R"({"isSound":false,"isVibration":true})");
  EXPECT_EQ(platform::fieldsToJson(data.CoinData()), kRichCoinsText);
  EXPECT_EQ(platform::fieldsToJson(data.LevelData()),
            R"({"currentLevel":2,"continousLevel":40,"maxLevel":31})");
  EXPECT_EQ(platform::fieldsToJson(data.ScoreData()), R"({"score":10,"highscore":20})");
}

// ---- the store file -------------------------------------------------------------------------

// Saves append to the store's log; only a scene load folds the log into the file, behind the
// loading cover. More saves than SQLite's own folding mark (1000 pages) must not fold it either:
// that fold is what made one save in a thousand take milliseconds.
TEST_F(PersistenceTest, SavesDuringALevelStayInTheLogUntilTheNextSceneLoadFoldsThem) {
  DataManagerScene game;
  const auto inFile = [&](std::string_view text) {
    return fizzrun_test::readBytes(path()).find(text) != std::string::npos;
  };
  const auto logBytes = [&] { return std::filesystem::file_size(path() + "-wal"); };

  constexpr int kSaves = 1500;
  for (int i = 1; i <= kSaves; ++i) SavePersistence::SaveDataObject(LevelData{i, i, 31});
  const std::string last = R"({"currentLevel":1500,"continousLevel":1500,"maxLevel":31})";
  EXPECT_EQ(stored("LevelData"), last);
  EXPECT_FALSE(inFile("LevelData")) << "none of the saves was folded during play";
  EXPECT_GT(logBytes(), 1000u * 4096u);

  game.loop.scene().reloadNow();
  EXPECT_TRUE(inFile(last));
  reopen();
  EXPECT_EQ(stored("LevelData"), last);
  EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
}

// A real store whose table page has been overwritten: its header and schema still read.
std::string damagedDatabase() {
  const TempFolder scratch("store", "damaged");
  const std::string file = scratch.file("progress.db");
  platform::installKeyValueStore(platform::openSqliteStore(file));
  platform::keyValueStore().setText("CoinData", kRichCoinsText);
  platform::installKeyValueStore(platform::makeMemoryStore());
  std::string bytes = fizzrun_test::readBytes(file);
  constexpr std::size_t kPage = 4096;  // SQLite's default page size; page 2 holds the table
  EXPECT_GE(bytes.size(), 2 * kPage);
  if (bytes.size() >= 2 * kPage) std::fill_n(bytes.begin() + kPage, kPage, '\xab');
  return bytes;
}

TEST_F(PersistenceTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshOneStarts) {
  struct Row {
    std::string_view name;
    std::string bytes;
  };
  std::string junk(5000, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
  const Row rows[] = {
      {"random bytes", junk},
      {"a database header over junk", std::string("SQLite format 3\0", 16) + junk},
      {"a few bytes", "progress"},
      {"a database with a damaged table", damagedDatabase()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TempFolder own("store", "not-a-store");
    const std::string file = own.file("progress.db");
    fizzrun_test::writeBytes(file, row.bytes);

    platform::installKeyValueStore(platform::openSqliteStore(file));
    const std::vector<std::string> errors = takeErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];

    const std::regex asideName(R"(progress\.db\.broken-\d{8}-\d{6})");
    std::vector<std::string> aside;
    for (const std::string& name : own.names())
      if (std::regex_match(name, asideName)) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fizzrun_test::readBytes(own.file(aside[0])), row.bytes) << "kept, not repaired";

    SavePersistence::SaveDataObject(LevelData{11, 11, 31});
    platform::installKeyValueStore(platform::makeMemoryStore());
    platform::installKeyValueStore(platform::openSqliteStore(file));
    EXPECT_EQ(stored("LevelData"), R"({"currentLevel":11,"continousLevel":11,"maxLevel":31})");
    EXPECT_EQ(takeErrorLines(), std::vector<std::string>{});
    platform::installKeyValueStore(platform::makeMemoryStore());
  }
}

TEST_F(PersistenceTest, AStoreThatCannotBeOpenedLivesInMemoryForTheRun) {
  const std::string file = dir.file("missing/progress.db");
  platform::installKeyValueStore(platform::openSqliteStore(file));
  const std::vector<std::string> errors = takeErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];

  SavePersistence::SaveDataObject(SettingsData{true, true});
  EXPECT_EQ(stored("SettingsData"), R"({"isSound":true,"isVibration":true})");
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace

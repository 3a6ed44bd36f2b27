/*
 * Pins down the game's nine shared data blocks and the enumerations they use: that separate Data
 * facades reach the same blocks, which fields each block describes with which defaults, and which
 * number and name belong to each enum value. Tests that write to the shared blocks run under a
 * fixture that copies them first and assigns the copies back at the end; the others use fresh
 * local blocks or only look at addresses and types. The field tables go through describe, which
 * turns a field's JSON into short text, and otherValues, which supplies something different to
 * read back. Names, order, numbers and defaults are compared exactly, so a change to a block or an
 * enumeration needs its table here changed too.
 */
#include "data/data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "data/block_fields.h"
#include "data/blocks.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/storage/field_json.h"

using namespace fizzrun;
using namespace fizzrun::GameDataTypes;
using platform::enumCount;
using platform::enumName;
using platform::enumNames;
using platform::Json;
using platform::parseEnum;

namespace {

// The blocks are process-wide, so every test that writes them puts them back afterwards.
class SharedBlocks : public ::testing::Test {
 protected:
  // Copies block by block, so this list, the one in TearDown and the members below must stay in
  // step. A block missing from them would carry one test's writes into the tests that run after
  // it.
  void SetUp() override {
    Data data;
    settings_ = data.SettingsData();
    gameState_ = data.GameStateData();
    coin_ = data.CoinData();
    level_ = data.LevelData();
    score_ = data.ScoreData();
    ui_ = data.UIData();
    player_ = data.PlayerData();
    controller_ = data.ControllerData();
    effect_ = data.EffectData();
  }
  // Assigns into the existing blocks, so facades and references held elsewhere go on seeing the
  // same objects. GoogleTest also calls this after a fatal assertion in the test body, so a test
  // that stops early still restores the blocks.
  void TearDown() override {
    Data data;
    data.SettingsData() = settings_;
    data.GameStateData() = gameState_;
    data.CoinData() = coin_;
    data.LevelData() = level_;
    data.ScoreData() = score_;
    data.UIData() = ui_;
    data.PlayerData() = player_;
    data.ControllerData() = controller_;
    data.EffectData() = effect_;
  }

 private:
  // What the blocks held when the test began. That need not be the defaults, because other tests
  // in the same process may have run first.
  SettingsData settings_;
  GameStateData gameState_;
  CoinData coin_;
  LevelData level_;
  ScoreData score_;
  UIData ui_;
  PlayerData player_;
  ControllerData controller_;
  EffectData effect_;
};

TEST_F(SharedBlocks, ASecondFacadeDoesNotResetTheBlocks) {
  Data first;
  // The values differ from the defaults of 31 levels, ten false flags and state None; otherwise a
  // reset could not be told from kept values.
  first.LevelData().maxLevel = 40;
  first.CoinData().unlockedMints.assign(12, true);
  first.GameStateData().currentState = GameState::Detonate;

  // Has to be built after the writes. A constructor that reset the blocks would go unnoticed if it
  // ran before them.
  Data second;
  EXPECT_EQ(second.LevelData().maxLevel, 40);
  EXPECT_EQ(second.CoinData().unlockedMints, std::vector<bool>(12, true));
  EXPECT_EQ(second.GameStateData().currentState, GameState::Detonate);
}

TEST_F(SharedBlocks, WritesThroughOneFacadeAreSeenThroughEveryOther) {
  // Built ahead of the writer, so reading 57 through it shows that it refers to the block and
  // holds no copy from its own construction.
  Data before;
  {
    // A component of an earlier scene, gone by the time the next one reads.
    Data writer;
    writer.PlayerData().playerBalls = 57;
    writer.EffectData().acClick = true;
  }
  // Built once the writer is destroyed: the blocks must outlive the facade that wrote to them.
  Data after;
  EXPECT_EQ(before.PlayerData().playerBalls, 57);
  EXPECT_EQ(after.PlayerData().playerBalls, 57);
  EXPECT_TRUE(after.EffectData().acClick);

  // The other direction, where the newest facade writes and the oldest one reads.
  after.CoinData().current_diamonds = 5;
  EXPECT_EQ(before.CoinData().current_diamonds, 5);
}

// Compares addresses, not contents: two separate sets of blocks with equal defaults would pass a
// comparison of values. The count and order of the blocks are left to the next test.
TEST(Facade, AllFacadesHoldTheSameNineBlocks) {
  auto addresses = [](const Data& data) {
    // The visitor gets a block of a different type at each call, so the addresses are kept as
    // const void*, which fits them all.
    std::vector<const void*> out;
    visitBlocks([&](std::string_view, auto& block) { out.push_back(&block); }, data);
    return out;
  };
  // Both facades are alive at once, so equal addresses cannot come from memory that one freed and
  // the other reused.
  Data first;
  Data second;
  EXPECT_EQ(addresses(first), addresses(second));
}

TEST(Facade, VisitBlocksNamesEachBlockByItsTypeInCreationOrder) {
  // type_index makes a typeid copyable and comparable, so one vector comparison covers names,
  // types, order and count. A new block belongs here at its place in the creation order.
  const std::vector<std::pair<std::string, std::type_index>> expected{
      {"SettingsData", typeid(SettingsData)}, {"GameStateData", typeid(GameStateData)},
      {"CoinData", typeid(CoinData)},         {"LevelData", typeid(LevelData)},
      {"ScoreData", typeid(ScoreData)},       {"UIData", typeid(UIData)},
      {"PlayerData", typeid(PlayerData)},     {"ControllerData", typeid(ControllerData)},
      {"EffectData", typeid(EffectData)},
  };
  std::vector<std::pair<std::string, std::type_index>> visited;
  // typeid ignores const, so the comparison holds whether the visitor receives const blocks or
  // not.
  visitBlocks(
      [&](std::string_view name, auto& block) { visited.emplace_back(name, typeid(block)); },
      Data{});
  EXPECT_EQ(visited, expected);
}

// Renders a field's value, as its codec writes it, compactly so a block's defaults read as one
// table: enums by name, vectors as (x,y,z), flags as [0101]; a list of objects (or an empty
// list) shows its length.
std::string describe(const Json& j) {
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  // Read as float and streamed with the default six digits, so a whole 0 and a floating 0.0 both
  // print as "0" and the tables need not tell them apart.
  if (j.is_number()) {
    std::ostringstream out;
    out << j.get<float>();
    return out.str();
  }
  if (j.is_string()) return j.get<std::string>();
  // Has to come before the final fallback, which would show a vector as refs:3. Looking at the
  // type of the first element keeps a list of three flags out.
  if (j.size() == 3 && j[0].is_number())
    return "(" + describe(j[0]) + "," + describe(j[1]) + "," + describe(j[2]) + ")";
  // The test for empty guards j[0]. An empty array does not tell its element type, so an empty
  // flag list would show as refs:0.
  if (!j.empty() && j[0].is_boolean()) {
    std::string out = "[";
    for (const Json& flag : j) out += flag.get<bool>() ? '1' : '0';
    return out + "]";
  }
  return "refs:" + std::to_string(j.size());
}

// Values of the same type as `j` that differ from it, to try in turn.
std::vector<Json> otherValues(const Json& j) {
  if (j.is_boolean()) return {!j.get<bool>()};
  // The maxLevel default of 31, for example, gives 32.
  if (j.is_number()) return {j.get<std::int64_t>() + 1};  // whole numbers fit floats too
  if (j.is_string()) return {1, 2};  // an enum: two values, one of which is not the default
  if (j.size() == 3 && j[0].is_number())
    return {Json::array(
        {j[0].get<double>() + 1.0, j[1].get<double>() + 2.0, j[2].get<double>() + 3.0})};
  if (!j.empty() && j[0].is_boolean()) {
    // Flips the first flag and keeps the length, so ten false flags become [1000000000].
    Json flipped = j;
    flipped[0] = !j[0].get<bool>();
    return {flipped};
  }
  // An empty result tells expectFields that there is nothing to try, which it does not count as a
  // failure.
  return {};  // a list of objects: there are none to point at here
}

using FieldTable = std::vector<std::pair<std::string, std::string>>;

// Checks names, order and defaults of a fresh block, and that each name is bound to a member of
// its own: a value read into one field shows in that field alone.
template <class B>
void expectFields(const char* blockName, const FieldTable& expected) {
  SCOPED_TRACE(blockName);
  const auto& described = platform::recordFields<B>().fields;
  // A local block and not the shared one, so the defaults seen are those of the type, whatever
  // earlier tests wrote.
  const B fresh;
  FieldTable fields;
  for (const auto& field : described) fields.emplace_back(field.name, describe(field.write(fresh)));
  // Not fatal, so the binding check below still runs when a table is out of date.
  EXPECT_EQ(fields, expected);

  // The baseline, keyed by field name, that the block is compared with after each read.
  const Json defaults = platform::recordFields<B>().toJson(fresh);
  for (const auto& field : described) {
    SCOPED_TRACE(field.name);
    const std::vector<Json> others = otherValues(defaults[field.name]);
    // Starts out true only for fields without another value to try; the rest have to prove that
    // they move.
    bool moved = others.empty();
    for (const Json& other : others) {
      // A new block for each attempt, so any difference from the defaults comes from this one
      // read.
      B block;
      std::string error;
      // A failed read leaves expectFields only, and the calling test goes on with the next block.
      ASSERT_TRUE(field.read(other, block, platform::storedRecordContext(), error)) << error;
      const Json after = platform::recordFields<B>().toJson(block);
      // The value read was the default itself. enabledMint starts as Mint, which is 1, so reading
      // 1 shows nothing and the loop goes on to 2.
      if (after[field.name] == defaults[field.name]) continue;
      moved = true;
      // Two names bound to one member are caught here: reading the first would move the second as
      // well.
      for (const auto& [name, value] : after.items())
        if (name != field.name) {
          EXPECT_EQ(value, defaults[name]) << name << " moved too";
        }
      break;
    }
    // Fails when a name reads into one member but writes from another, since its own value then
    // stays at the default.
    EXPECT_TRUE(moved) << "reading another value did not change the field";
  }
}

TEST(BlockFields, FieldsInDeclarationOrderWithTheirDefaults) {
  expectFields<SettingsData>("SettingsData", {{"isSound", "false"}, {"isVibration", "false"}});
  expectFields<GameStateData>("GameStateData", {{"currentState", "None"}});
  expectFields<CoinData>("CoinData", {
                                         {"current_diamonds", "0"},
                                         {"diamondsToAdd", "0"},
                                         {"currentSkinMintIndex", "0"},
                                         {"currentColaIndex", "0"},
                                         {"diamondCollectedPerLevel", "0"},
                                         {"progress_diamond", "0"},
                                         {"fillPrev", "0"},
                                         {"fillCurrent", "0"},
                                         {"DiamondCost", "0"},
                                         {"DiamondLvl", "0"},
                                         {"MintCost", "0"},
                                         {"MintLvl", "0"},
                                         {"goalMultiplier", "0"},
                                         {"unlockedMints", "[0000000000]"},
                                         {"unlockedColas", "[0000000000]"},
                                         {"enabledCola", "Cola"},
                                         {"enabledMint", "Mint"},
                                     });
  expectFields<LevelData>("LevelData",
                          {{"currentLevel", "0"}, {"continousLevel", "0"}, {"maxLevel", "31"}});
  expectFields<ScoreData>("ScoreData", {{"score", "0"}, {"highscore", "0"}});
  // uiPanels, like buildingPieces in PlayerData, is an empty list of objects. Its name, place and
  // default are checked, but no value is read into it.
  expectFields<UIData>("UIData", {{"uiPanels", "refs:0"}, {"currentlyActivePanel", "None"}});
  expectFields<PlayerData>("PlayerData", {
                                             {"isPlayerDead", "false"},
                                             {"currentPlayerPos", "(0,0,0)"},
                                             {"buildingPieces", "refs:0"},
                                             {"isMouseDown", "false"},
                                             {"PosDiff", "0"},
                                             {"forceMult", "0"},
                                             {"speed", "0"},
                                             {"origSpeed", "0"},
                                             {"playerBalls", "1"},
                                             {"shape", "Cube"},
                                             {"isShapeDestroy", "false"},
                                             {"isShapeShrink", "false"},
                                         });
  expectFields<ControllerData>("ControllerData",
                               {{"isJump", "false"}, {"isPointerOverMarket", "false"}});
  expectFields<EffectData>("EffectData", {
                                             {"acClear", "false"},
                                             {"acDiamondSoda", "false"},
                                             {"acDiamond", "false"},
                                             {"acMultipler", "false"},
                                             {"acCountPositive", "false"},
                                             {"acCountNegative", "false"},
                                             {"acUpgrade", "false"},
                                             {"acSkinPurchase", "false"},
                                             {"acClick", "false"},
                                             {"acBigSodaExplode", "false"},
                                         });
}

// One expected row, with the number written out by hand so that it is not derived from the
// enumerator it checks. The name is only a view, so rows should use string literals.
template <class E>
struct EnumRow {
  E value;
  std::int32_t number;
  std::string_view name;
};

// Rows must be given in value order, covering every value.
template <class E>
void expectEnum(const char* enumTypeName, const std::vector<EnumRow<E>>& rows) {
  SCOPED_TRACE(enumTypeName);
  std::vector<std::string_view> names;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(static_cast<std::int32_t>(row.value), row.number);
    EXPECT_EQ(enumName(row.value), row.name);
    // parseEnum returns an optional, so a name it does not know makes this comparison fail without
    // throwing.
    EXPECT_EQ(parseEnum<E>(row.name), row.value);
    names.push_back(row.name);
  }
  // The names were gathered in row order, so a missing, extra or misplaced row shows up here.
  const auto listed = enumNames<E>();
  EXPECT_EQ(std::vector<std::string_view>(listed.begin(), listed.end()), names);
  EXPECT_EQ(enumCount<E>, rows.size());

  // Stored records hold plain integers, so values outside the enumeration must not crash.
  EXPECT_EQ(enumName(static_cast<E>(static_cast<std::int32_t>(rows.size()))), "");
  // The other side of the range. A lookup that only compared a signed value with the count would
  // let -1 through.
  EXPECT_EQ(enumName(static_cast<E>(-1)), "");
}

// Stored records keep the numbers, so a value inserted in the middle changes what they mean: one
// placed before Gameplay would make a stored 3 read as the new state.
TEST(EnumNames, EveryValueHasItsNumberAndRoundTripsByName) {
  // PreDet follows Detonate in time but not in value.
  expectEnum<GameState>("GameState", {
                                         {GameState::None, 0, "None"},
                                         {GameState::MainMenu, 1, "MainMenu"},
                                         {GameState::Skins, 2, "Skins"},
                                         {GameState::Gameplay, 3, "Gameplay"},
                                         {GameState::Jump, 4, "Jump"},
                                         {GameState::Wait, 5, "Wait"},
                                         {GameState::Detonate, 6, "Detonate"},
                                         {GameState::PreDet, 7, "PreDet"},
                                         {GameState::GameOver, 8, "GameOver"},
                                         {GameState::Restart, 9, "Restart"},
                                         {GameState::LevelClear, 10, "LevelClear"},
                                     });
  expectEnum<UIPanel>("UIPanel", {
                                     {UIPanel::None, 0, "None"},
                                     {UIPanel::MainMenu, 1, "MainMenu"},
                                     {UIPanel::GameplayPanel, 2, "GameplayPanel"},
                                     {UIPanel::SkinsPanel, 3, "SkinsPanel"},
                                     {UIPanel::SkinsBGPanel, 4, "SkinsBGPanel"},
                                     {UIPanel::GameOverPanel, 5, "GameOverPanel"},
                                     {UIPanel::LevelClear, 6, "LevelClear"},
                                     {UIPanel::ingamepanel, 7, "ingamepanel"},
                                     {UIPanel::GiftsPanel, 8, "GiftsPanel"},
                                     {UIPanel::SkinProgressPanel, 9, "SkinProgressPanel"},
                                 });
  expectEnum<MintVariants>("MintVariants", {
                                               {MintVariants::None, 0, "None"},
                                               {MintVariants::Mint, 1, "Mint"},
                                               {MintVariants::Orange, 2, "Orange"},
                                               {MintVariants::Apple, 3, "Apple"},
                                               {MintVariants::Choco, 4, "Choco"},
                                               {MintVariants::Kiwi, 5, "Kiwi"},
                                               {MintVariants::Grape, 6, "Grape"},
                                               {MintVariants::Cherry, 7, "Cherry"},
                                               {MintVariants::Fruit, 8, "Fruit"},
                                               {MintVariants::Lemon, 9, "Lemon"},
                                           });
  // Mints and colas share some names but not their numbers: Orange is 2 in both, while Grape is 6
  // as a mint and 3 as a cola. A number must not be carried from one enumeration to the other.
  expectEnum<ColaVariants>("ColaVariants", {
                                               {ColaVariants::None, 0, "None"},
                                               {ColaVariants::Cola, 1, "Cola"},
                                               {ColaVariants::Orange, 2, "Orange"},
                                               {ColaVariants::Grape, 3, "Grape"},
                                               {ColaVariants::LemonLime, 4, "LemonLime"},
                                               {ColaVariants::BlueCola, 5, "BlueCola"},
                                               {ColaVariants::Citrus, 6, "Citrus"},
                                               {ColaVariants::RootBeer, 7, "RootBeer"},
                                               {ColaVariants::Lime, 8, "Lime"},
                                               {ColaVariants::Tangerine, 9, "Tangerine"},
                                           });
  // This enumeration and ShapeMode have no None, so 0 is a real choice: Left here, and Cube there,
  // which is also the default shape in PlayerData.
  expectEnum<LevelPiecePosition>("LevelPiecePosition", {
                                                           {LevelPiecePosition::Left, 0, "Left"},
                                                           {LevelPiecePosition::Right, 1, "Right"},
                                                       });
  expectEnum<ShapeMode>("ShapeMode", {
                                         {ShapeMode::Cube, 0, "Cube"},
                                         {ShapeMode::Circle, 1, "Circle"},
                                         {ShapeMode::Triangle, 2, "Triangle"},
                                     });
}

TEST(EnumNames, ParseAcceptsOnlyTheExactNameOfThatEnumeration) {
  // Covers empty text, a number as text, wrong case, stray spaces, a qualified name, a prefix and
  // another enumeration's name. The empty text matters because enumName returns it for values out
  // of range, and it must not parse back into a state.
  for (std::string_view text :
       {"", "7", "predet", "PREDET", "PreDet ", " PreDet", "GameState::PreDet", "Pre", "Left"}) {
    EXPECT_FALSE(parseEnum<GameState>(text).has_value()) << '"' << text << '"';
  }
  // Names are per enumeration: a state is not a panel, even where both have a LevelClear.
  EXPECT_FALSE(parseEnum<UIPanel>("Skins").has_value());
  // The template argument alone picks the enumeration: the same text gives value 6 as a panel and
  // 10 as a state.
  EXPECT_EQ(parseEnum<UIPanel>("LevelClear"), UIPanel::LevelClear);
  EXPECT_EQ(parseEnum<GameState>("LevelClear"), GameState::LevelClear);
}

}  // namespace

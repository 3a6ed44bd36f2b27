/*
 * Makes damaged input for the fuzz runs: content files, stored records, play scripts and authoring
 * folders. JSON is parsed, changed as a tree and written out with raw tokens spliced in; text that
 * cannot be parsed has its bytes changed instead. The choices all draw from the one generator the
 * caller passes, so adding, removing or reordering a draw changes what a seed stands for. Folders
 * are changed in place, so the caller hands over a copy.
 */
#include "mutators.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>

#include "data/block_fields.h"
#include "data/blocks.h"
#include "platform/content/json_text.h"
#include "platform/storage/field_json.h"

namespace fizzrun_fuzz {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// The bounds are inclusive, so a count of 6 gives 0 to 5. The count must be at least 1: for 0 the
// subtraction wraps round to the largest size and the index means nothing.
std::size_t pick(Random& random, std::size_t count) {
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}
bool chance(Random& random, double p) { return std::bernoulli_distribution(p)(random); }
template <class T, std::size_t N>
const T& pickFrom(Random& random, const std::array<T, N>& items) {
  return items[pick(random, N)];
}

// A depth of 3 gives "[[[]]]", which is well-formed; only its depth is unusual.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Raw JSON texts put in place of a value: the limits of every reader, and past them.
std::string rawValue(Random& random) {
  // These are pieces of JSON source, not values, because a parsed number could not carry some of
  // them: 1e309 is beyond a double, and 2147483648 is one past a 32-bit int. 1e39 fits a double
  // but not a float, so it gets through the parser and meets the conversion after it.
  static const std::array<const char*, 30> kTokens = {"1e309",
                                                      "-1e309",
                                                      "1e39",
                                                      "-1e39",
                                                      "3.4028235e38",
                                                      "-1",
                                                      "0",
                                                      "1",
                                                      "0.5",
                                                      "-0.0",
                                                      "2147483647",
                                                      "2147483648",
                                                      "-2147483649",
                                                      "9223372036854775808",
                                                      "18446744073709551616",
                                                      "1e-400",
                                                      "null",
                                                      "true",
                                                      "false",
                                                      "[]",
                                                      "{}",
                                                      "\"\"",
                                                      "\"../../../etc/passwd\"",
                                                      "\"/\"",
                                                      "\"scenes\"",
                                                      "\"\\u0000\"",
                                                      "[1,2]",
                                                      "[0,0,0,0,0]",
                                                      "\"\xff\xfe\"",
                                                      "\"\xc0\xaf\""};
  // One draw in six nests lists, one makes a long string, and the other four take a token from the
  // table.
  switch (pick(random, 6)) {
    case 0:
      return nested(pickFrom(random, std::array<std::size_t, 5>{50, 99, 100, 101, 5000}));
    case 1:
      return "\"" +
             std::string(pickFrom(random, std::array<std::size_t, 4>{255, 256, 300, 5000}), 'a') +
             "\"";
    default:
      return kTokens[pick(random, kTokens.size())];
  }
}

// Every value in the document (the document's own files are shallow), with its parent.
struct Place {
  // Both pointers lead into the document itself and hold only until it changes, so a list of
  // places serves for a single change.
  Json* value;
  Json* parent;
};
// Lists a container before its contents, with the root first and without a parent. {"a": [1, 2]}
// gives four places: the object, the list, 1 and 2. The recursion goes as deep as the document, so
// the text has to pass the reader's limits first.
void collect(Json& value, Json* parent, std::vector<Place>& out) {
  out.push_back({&value, parent});
  if (value.is_array() || value.is_object())
    for (Json& item : value) collect(item, &value, out);
}

// One change to the document; raw texts stand in as marked strings until it is written.
void mutateValue(Json& document, Random& random, std::vector<std::string>& raws) {
  // Collected anew for each change, since the one before may have moved or removed values that
  // older pointers named.
  std::vector<Place> places;
  collect(document, nullptr, places);
  // Each value is equally likely, so long lists draw most of the changes. The root can be picked
  // too.
  const Place place = places[pick(random, places.size())];
  Json& value = *place.value;
  switch (pick(random, 7)) {
    case 0:
    case 1:
      // The number in the marker is the index its raw text is about to get, so the marker has to
      // be made before the push. The leading control character keeps it apart from ordinary
      // content strings.
      value = "\x01raw" + std::to_string(raws.size());
      raws.push_back(rawValue(random));
      break;
    case 2:  // removed
      // A place keeps no key or index, so the value is found again by its address. The loops stop
      // right after erasing, because the erase invalidates the iterator and shifts the items. The
      // root has no parent and stays as it is.
      if (place.parent && place.parent->is_object()) {
        for (auto it = place.parent->begin(); it != place.parent->end(); ++it)
          if (&*it == &value) {
            place.parent->erase(it);
            break;
          }
      } else if (place.parent && place.parent->is_array()) {
        for (std::size_t i = 0; i < place.parent->size(); ++i)
          if (&(*place.parent)[i] == &value) {
            place.parent->erase(i);
            break;
          }
      }
      break;
    case 3:  // a member nobody knows
      if (value.is_object()) value["unknownMember" + std::to_string(pick(random, 3))] = 1;
      break;
    case 4:  // a list repeated many times
      if (value.is_array() && !value.empty()) {
        // Copied out first: push_back can move the list's storage, and a reference into it would
        // dangle.
        const Json item = value[pick(random, value.size())];
        const std::size_t copies = pickFrom(random, std::array<std::size_t, 3>{2, 100, 10000});
        for (std::size_t i = 0; i < copies; ++i) value.push_back(item);
      }
      break;
    case 5:  // the type changes, the meaning stays
      // The number 5 becomes the string "5", the string "abc" its length 3, and true becomes 1. A
      // list turns into an empty object, and an object or null into an empty list.
      if (value.is_number())
        value = value.dump();
      else if (value.is_string())
        value = value.get<std::string>().size();
      else if (value.is_boolean())
        value = value.get<bool>() ? 1 : 0;
      else if (value.is_array())
        value = Json::object();
      else
        value = Json::array();
      break;
    default:  // an empty or null value
      value = chance(random, 0.5) ? Json(nullptr) : Json("");
      break;
  }
}

// The members the run and the authoring commands count, divide and loop by, and the numbers at
// their limits: a level's count, a gate's panels, spacings, speeds, prices, a cutter's scale.
constexpr std::array<const char*, 24> kCountedMembers = {"maxPossibleBalls",
                                                         "leftPanelNumber",
                                                         "rightPanelNumber",
                                                         "spacingAmount",
                                                         "scale",
                                                         "position",
                                                         "speed",
                                                         "jumpSpeed",
                                                         "timeResumeSpeed",
                                                         "pellixRotSpeed",
                                                         "pellixRotSpeedInitDeploy",
                                                         "playerMoveSpeed",
                                                         "camLerpSpeed",
                                                         "camFizzLerpSpeed",
                                                         "bopSpeed",
                                                         "damageInterval",
                                                         "damageAmount",
                                                         "diamondUnlockPrice",
                                                         "Cost",
                                                         "headPushSpeed",
                                                         "duration",
                                                         "leftPanelMode",
                                                         "rightPanelMode",
                                                         "size"};
// Raw texts again, spliced in later. A member is paired with an entry regardless of its type, so a
// list can land on a count and a plain number on a position.
constexpr std::array<const char*, 14> kLimitNumbers = {"0",
                                                       "-1",
                                                       "-2147483648",
                                                       "2147483647",
                                                       "3e38",
                                                       "-3e38",
                                                       "1e38",
                                                       "3.4028235e38",
                                                       "1e-45",
                                                       "[3e38, 3e38, 3e38]",
                                                       "[1e38, 0, -1e38]",
                                                       "[]",
                                                       "[-1]",
                                                       "\"Add\""};

// One counted member of the document set to a number at a limit; false when it has none.
bool breakCountedMember(Json& document, Random& random, std::vector<std::string>& raws) {
  // Holds every occurrence at any depth, so a member that appears in many objects is drawn more
  // often than one that appears once.
  std::vector<Json*> found;
  std::vector<Place> places;
  collect(document, nullptr, places);
  for (const Place& place : places)
    if (place.value->is_object())
      for (const char* key : kCountedMembers)
        if (const auto it = place.value->find(key); it != place.value->end()) found.push_back(&*it);
  // Nothing has been changed or added to `raws` at this point, so the caller can fall back to
  // mutateValue.
  if (found.empty()) return false;
  *found[pick(random, found.size())] = "\x01raw" + std::to_string(raws.size());
  raws.push_back(pickFrom(random, kLimitNumbers));
  return true;
}

std::string withRawValues(const Json& document, const std::vector<std::string>& raws) {
  std::string text = document.dump(2);
  for (std::size_t i = raws.size(); i-- > 0;) {
    const std::string marker = "\"\\u0001raw" + std::to_string(i) + "\"";
    const auto at = text.find(marker);
    // A later change may have removed or overwritten a marker, and then its raw text is dropped.
    // If a repeated list copied the marker, only the first copy is replaced and the rest stay as
    // odd strings.
    if (at != std::string::npos) text.replace(at, marker.size(), raws[i]);
  }
  return text;
}

// Opened as binary so that the bytes come through unchanged. A file that cannot be opened reads as
// an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses the program's own block names and field serializer, so the starting texts follow the
// blocks' definitions and need no copy of the format here.
template <class Block>
std::pair<std::string, std::string> record(const Block& block) {
  return {std::string(fizzrun::kBlockName<Block>), platform::fieldsToJson(block)};
}

// Records as the game would have saved them some levels in.
std::vector<std::pair<std::string, std::string>> playedRecords() {
  fizzrun::SettingsData settings{true, false};
  fizzrun::CoinData coins;
  coins.current_diamonds = 1250.5f;
  coins.DiamondCost = 300;
  coins.MintLvl = 4;
  coins.unlockedMints[1] = coins.unlockedColas[1] = true;
  fizzrun::LevelData level{11, 11, 31};
  fizzrun::ScoreData score{1234, 98765};
  fizzrun::PlayerData player;
  return {record(settings), record(coins), record(level), record(score), record(player)};
}

}  // namespace

// Makes one to four changes. The loop also ends when the text runs empty, because an earlier cut
// can leave nothing and pick needs at least one byte to choose from; an empty input comes back
// empty.
std::string mutateBytes(std::string bytes, Random& random) {
  const std::size_t changes = 1 + pick(random, 4);
  for (std::size_t n = 0; n < changes && !bytes.empty(); ++n) {
    switch (pick(random, 5)) {
      case 0:
        // The new byte may equal the old one, so a change can leave the text as it was.
        bytes[pick(random, bytes.size())] = static_cast<char>(pick(random, 256));
        break;
      case 1:
        // The new length is 0 to size - 1, so this shortens the text every time.
        bytes.resize(pick(random, bytes.size()));
        break;
      case 2: {  // a large little-endian size where a header keeps one
        const std::size_t at = pickFrom(random, std::array<std::size_t, 6>{4, 16, 22, 24, 28, 40});
        // Each byte is 0x7F or 0xFF, so all four together read as at least 0x7F7F7F7F in either
        // byte order, or as a negative int when the top byte is 0xFF. Positions past the end are
        // skipped, and a short text may stay unchanged.
        for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
          bytes[at + i] = static_cast<char>(chance(random, 0.5) ? 0xFF : 0x7F);
        break;
      }
      case 3:
        // The extra 1 lets the byte go in after the last one as well.
        bytes.insert(pick(random, bytes.size() + 1), 1,
                     pickFrom(random, std::array<char, 8>{'[', '{', '"', '\\', ',', '\0', '\n',
                                                          static_cast<char>(0xFF)}));
        break;
      default: {
        const std::size_t at = pick(random, bytes.size());
        // The length never runs past the end: with ten bytes and a start of 7 it is 1 to 3.
        bytes.erase(at, pick(random, bytes.size() - at) + 1);
        break;
      }
    }
  }
  return bytes;
}

std::string mutateJsonText(const std::string& text, Random& random) {
  // A text broken before may be too deep to walk: those get their bytes changed instead.
  std::string problem;
  // The limits here also bound how deep collect has to recurse afterwards.
  std::optional<Json> readable =
      platform::readJsonText(text, platform::kContentJsonLimits, problem);
  if (!readable) return mutateBytes(text, random);
  Json& document = *readable;
  std::vector<std::string> raws;
  const std::size_t changes = 1 + pick(random, 3);
  // The condition does work of its own: four times in ten it tries breakCountedMember, which
  // changes the document when it succeeds. mutateValue runs the other six times, and also when the
  // document has no counted member, so each round makes its attempt.
  for (std::size_t n = 0; n < changes; ++n)
    if (!chance(random, 0.4) || !breakCountedMember(document, random, raws))
      mutateValue(document, random, raws);
  // The raw texts go in after the last tree change, since the result may no longer parse.
  std::string out = withRawValues(document, raws);
  // Some texts get byte damage on top, which puts broken syntax and extreme values into the same
  // file.
  return chance(random, 0.15) ? mutateBytes(std::move(out), random) : out;
}

std::string mutateContentFolder(const fs::path& folder, Random& random) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() != ".fzs")
      files.push_back(entry.path());
  // A directory is walked in no fixed order, so without the sort the same seed could pick another
  // file on another machine or in another copy of the folder.
  std::sort(files.begin(), files.end());
  std::string what;
  // Both rounds may pick the same file; the second then works on text that is already damaged.
  const std::size_t count = chance(random, 0.2) ? 2 : 1;
  for (std::size_t n = 0; n < count; ++n) {
    // project.json, the scene, the levels and the gate are where most of the content is: they
    // are picked more often.
    fs::path file = files[pick(random, files.size())];
    // The project and the scene get 15 in 100 each, the gate 7 and the eight levels 21 together,
    // while the remaining 42 keep the even draw above. These names are fixed, so renaming a
    // content file means changing them here as well.
    if (chance(random, 0.3))
      file = folder / (chance(random, 0.5) ? "project.json" : "scenes/game.json");
    else if (chance(random, 0.4))
      file = folder / "templates" /
             (chance(random, 0.25) ? std::string("Gate.json")
                                   : "Level0" + std::to_string(1 + pick(random, 8)) + ".json");
    const std::string text = readFile(file);
    const bool json = file.extension() == ".json";
    const std::string broken = json ? mutateJsonText(text, random) : mutateBytes(text, random);
    // The temporary stream closes at the end of the statement, so a second round on the same file
    // reads the finished text.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
    what += (what.empty() ? "" : ", ") + fs::relative(file, folder).string();
  }
  return what;
}

// A record's member (a count, a skin, a balance) set to a number at a limit.
std::string withLimitMember(Json record, Random& random) {
  // The names come from several blocks and the record is not asked which it is, so a member can
  // turn up in a record it does not belong to.
  static const std::array<const char*, 14> kMembers = {
      "enabledMint",      "enabledCola", "current_diamonds",
      "progress_diamond", "MintLvl",     "DiamondLvl",
      "MintCost",         "DiamondCost", "currentSkinMintIndex",
      "currentColaIndex", "playerBalls", "currentLevel",
      "continousLevel",   "maxLevel"};
  static const std::array<const char*, 12> kValues = {"0",          "-1",          "12",   "10",
                                                      "2147483647", "-2147483648", "1e39", "-3e38",
                                                      "3e38",       "null",        "[]",   "9"};
  // The only raw text of this call, hence the fixed marker raw0 below.
  std::vector<std::string> raws{pickFrom(random, kValues)};
  // Indexing by name adds the member when the record has none. It needs an object, which the
  // caller checks before handing the record over.
  record[pickFrom(random, kMembers)] = "\x01raw0";
  return withRawValues(record, raws);
}

std::vector<std::pair<std::string, std::string>> mutateStoredTexts(Random& random) {
  std::vector<std::pair<std::string, std::string>> texts = playedRecords();
  // Up to three rounds, which may hit the same record again. Only the texts are damaged; the names
  // stay as they are, so the store still holds each text under its block's name.
  const std::size_t broken = 1 + pick(random, 3);
  for (std::size_t n = 0; n < broken; ++n) {
    std::string& text = texts[pick(random, texts.size())].second;
    // A text broken before may no longer be a record, or be too deep to walk.
    if (chance(random, 0.3)) {
      std::string problem;
      std::optional<Json> record =
          platform::readJsonText(text, platform::kContentJsonLimits, problem);
      // A text that is no longer an object falls through to the switch below, so the round is not
      // lost.
      if (record && record->is_object()) {
        text = withLimitMember(std::move(*record), random);
        continue;
      }
    }
    // Six draws in eight change the JSON, one changes bytes and one replaces the whole text.
    switch (pick(random, 8)) {
      case 0:
        text = mutateBytes(text, random);
        break;
      case 1:  // texts no save writes
        // All eight texts are built before one is drawn, the two that run to megabytes included.
        // One nests a million lists, while another is a valid empty object behind 2,097,152
        // spaces.
        text = pickFrom(random,
                        std::array<std::string, 8>{
                            "", "null", "[]", "\"text\"", "{}",
                            "{\"unlockedMints\":" + nested(1'000'000) + ",\"current_diamonds\":5}",
                            std::string(2u << 20, ' ') + "{}", "{\"a\":\"\xff\"}"});
        break;
      default:
        text = mutateJsonText(text, random);
        break;
    }
  }
  return texts;
}

std::string mutateScript(Random& random) {
  static const std::array<const char*, 11> kStates = {
      "None",     "MainMenu", "Skins",    "Gameplay", "Jump",      "Wait",
      "Detonate", "PreDet",   "GameOver", "Restart",  "LevelClear"};
  static const std::array<const char*, 18> kFields = {"LevelData.continousLevel",
                                                      "CoinData.progress_diamond",
                                                      "CoinData.enabledMint",
                                                      "PlayerData.forceMult",
                                                      "\"Level 1.LevelBehvaior.maxPossibleBalls\"",
                                                      "LevelData.currentLevel",
                                                      "CoinData.current_diamonds",
                                                      "CoinData.unlockedMints",
                                                      "CoinData.enabledCola",
                                                      "ScoreData.score",
                                                      "GameStateData.currentState",
                                                      "PlayerData.playerBalls",
                                                      "PlayerData.PosDiff",
                                                      "SettingsData.isSound",
                                                      "Time.timeScale",
                                                      "Player.PlayerBehavior.speed",
                                                      "Player.position.x",
                                                      "\"Level Number.Text.text\""};
  // Names with a space carry their own quotes, so they stay a single word in the script line.
  static const std::array<const char*, 12> kObjects = {"Player",
                                                       "\"Main Camera\"",
                                                       "Start",
                                                       "GameStateManager",
                                                       "DataManager",
                                                       "SDKManager",
                                                       "\"Level Number\"",
                                                       "Player/Ball",
                                                       "Track",
                                                       "Nothing",
                                                       "\"\"",
                                                       "\"Cola Bottle\""};
  // PlayerBehavior.NextLevel is listed twice and so comes up twice as often as the others.
  static const std::array<const char*, 15> kCalls = {
      "DataManager DataManager.SaveAllData",
      "DataManager DataManager.LoadAllData",
      "SDKManager SDKManager.WinEvent 1",
      "SDKManager SDKManager.StartLevelEvent -1",
      "GameStateManager GameStateManager.RestartState 1",
      "Player PlayerBehavior.Fell",
      "Player Nothing.Here",
      "Player PlayerBehavior.NextLevel",
      "DataManager DataManager.SaveAllData extra",
      "GameStateManager GameStateManager.UnlockMintSkin",
      "GameStateManager GameStateManager.UnlockColaProgressSkin",
      "GameStateManager GameStateManager.SetDefaults",
      "\"Level 1\" LevelBehvaior.LayoutTheLevel",
      "GameStateManager GameStateManager.playGame",
      "Player PlayerBehavior.NextLevel"};
  // The skin and balance setters, with a number at a limit.
  static const std::array<const char*, 4> kNumberCalls = {
      "GameStateManager GameStateManager.SetMintVariant ",
      "GameStateManager GameStateManager.SetColaVariant ",
      "GameStateManager GameStateManager.SetDiamonds ",
      "GameStateManager GameStateManager.SetProgressDiamonds "};
  // Numbers at and past every limit; frame-running commands take only the short ones.
  static const std::array<const char*, 25> kNumbers = {
      "0",   "1",     "-1",         "0.5",        "1e309",       "-1e309", "1e39", "3e38", "nan",
      "inf", "-inf",  "2147483647", "2147483648", "-2147483649", "1e-30",  "x",    "",     "0x10",
      "+1",  "1,2,3", "true",       "\"\xff\"",   "-2147483648", "12",     "9"};
  // 2147483648 is one past a 32-bit int. 2147483647 does fit one and is left out here, because a
  // command that took it at its word would run over two billion frames.
  static const std::array<const char*, 12> kFrameCounts = {
      "0", "1", "2", "5", "30", "-1", "x", "nan", "2147483648", "1e3", "", "1.5"};
  static const std::array<const char*, 12> kSeconds = {"0",   "0.1",   "0.5",  "1", "-1", "nan",
                                                       "inf", "1e309", "1e39", "x", "",   "1e-30"};
  auto number = [&] { return std::string(kNumbers[pick(random, kNumbers.size())]); };
  std::string script;
  const std::size_t lines = 1 + pick(random, 8);
  for (std::size_t n = 0; n < lines; ++n) {
    std::string line;
    // Kept in a variable because the byte damage after the switch depends on it. Of the sixteen
    // values only 15 reaches the default.
    const std::size_t kind = pick(random, 16);
    switch (kind) {
      case 0:
        line = "frames " + std::string(pickFrom(random, kFrameCounts));
        break;
      case 1:
        line = "until " + std::string(pickFrom(random, kStates));
        // One line in ten goes without a max, so that form of the command is tried too.
        if (chance(random, 0.9)) line += " max " + std::string(pickFrom(random, kFrameCounts));
        break;
      case 2:
        line = "seconds " + std::string(pickFrom(random, kSeconds));
        break;
      case 3:
        // Setting the state directly reaches states that a script of at most eight lines would
        // seldom get to by playing.
        if (chance(random, 0.3)) {  // straight to a state of the finale, or any other
          line = "set GameStateData.currentState " + std::string(pickFrom(random, kStates));
          break;
        }
        line = "set Time.timeScale " +
               std::string(
                   pickFrom(random, std::array<const char*, 10>{"0", "0.5", "1", "2", "100", "-1",
                                                                "nan", "inf", "1e-30", "1e38"}));
        break;
      case 4:
        line = "set " + std::string(pickFrom(random, kFields)) + " " + number();
        break;
      case 5:
        line = "expect " + std::string(pickFrom(random, kFields)) + " " + number();
        break;
      case 6:
        line = std::string(chance(random, 0.5) ? "press " : "move ") + number() + " " + number();
        break;
      case 7:
        // The start point is drawn from the odd numbers and the end point is fixed. The last word
        // comes from a short list of its own, since a drag runs frames.
        line = "drag " + number() + " " + number() + " 500 900 " +
               pickFrom(random, std::array<const char*, 6>{"1", "2", "5", "0", "-1", "x"});
        break;
      case 8:
        line = "click " + std::string(pickFrom(random, kObjects));
        break;
      case 9:
        // The entries of kNumberCalls end in a space, so the number follows as the argument. It
        // can be the empty text, which leaves the call without one.
        line = chance(random, 0.5)
                   ? "call " + std::string(pickFrom(random, kCalls))
                   : "call " + std::string(pickFrom(random, kNumberCalls)) + number();
        break;
      case 10:
        line = "inspect " + std::string(pickFrom(random, kObjects));
        break;
      case 11:
        line = pickFrom(random, std::array<const char*, 5>{"dump", "reload", "release", "quit",
                                                           "screenshot shot.png"});
        break;
      case 12:
        line = "type " + std::string(pickFrom(
                             random, std::array<const char*, 5>{"abc", "\"two words\"",
                                                                "\xe2\x82\xac", "\"\"", "\xff"}));
        break;
      case 13:
        line = "key " + std::string(pickFrom(
                            random, std::array<const char*, 4>{"Backspace", "Return", "F11", "x"}));
        break;
      case 14:
        line = "set " + std::string(pickFrom(random, kObjects)) + ".Transform.position " + number();
        break;
      default:  // not a command at all
        line = pickFrom(random, std::array<const char*, 6>{"jump", "frames", "\"unclosed", "#",
                                                           "expect", "until Gameplay max"});
        break;
    }
    // Lines that run frames keep their counts: a changed digit could ask for a billion frames.
    const bool runsFrames = kind <= 2 || kind == 7;
    // The damage can put a line break into the text, so one line may become two.
    if (!runsFrames && chance(random, 0.1)) line = mutateBytes(line, random);
    // The ending is drawn for each line, so one script can mix both kinds.
    script += line + (chance(random, 0.05) ? "\r\n" : "\n");
  }
  return script;
}

}  // namespace fizzrun_fuzz

namespace fizzrun_fuzz {
namespace {

// A file of the folder that a command reads: a level, the gate, the scene, the project.
fs::path fileACommandReads(const fs::path& folder, Random& random) {
  // The scene, the project and the gate get a quarter of the draws each, and the eight levels
  // share the last quarter.
  switch (pick(random, 4)) {
    case 0:
      return folder / "scenes/game.json";
    case 1:
      return folder / "project.json";
    case 2:
      return folder / "templates/Gate.json";
    default:
      return folder / "templates" / ("Level0" + std::to_string(1 + pick(random, 8)) + ".json");
  }
}

// A compact template of `count` children: small as written, more than twice that laid out.
std::string compactTemplate(std::size_t count) {
  // A count of 2 gives {"objects":[{"name":"Prop","children":[{"name":"a"},{"name":"a"}]}]}. Each
  // further child costs 13 bytes with its comma, so 600,000 children come to about 7.8 million
  // bytes.
  std::string text = R"({"objects":[{"name":"Prop","children":[)";
  for (std::size_t i = 0; i < count; ++i) text += i ? R"(,{"name":"a"})" : R"({"name":"a"})";
  return text + "]}]}";
}

// A slot container whose children are anything but slots.
std::string brokenSlots(Random& random) {
  // Each entry is well-formed JSON by itself, so the whole document still parses and the trouble
  // lies in the shape or the values.
  static const std::array<const char*, 8> kChildren = {
      R"([1, "two", null])",
      R"([{"name": "a", "id": 7}])",
      R"([])",
      R"({"a": 1})",
      R"([{"name": "a"}, [[[]]]])",
      R"("slots")",
      R"([{"id": null}])",
      R"([{"name": "a", "transform": {"position": [1e39, 0, 0]}}])"};
  // Four times in five the player reference names the root object's id, so the children are what
  // is odd; otherwise it is a number where an id belongs.
  return std::string(R"({"objects": [{"id": "player", "name": "Player",
    "components": [{"type": "PlayerBehavior"}],
    "children": [{"id": "box", "name": "Slots",
      "components": [{"type": "slotgenertator", "player": )") +
         (chance(random, 0.8) ? "\"player\"" : "5") +
         "}], \"children\": " + pickFrom(random, kChildren) + "}]}]}";
}

// The folder's damage; returns what it did.
std::string damageFolder(const fs::path& folder, Random& random) {
  fs::path file = fileACommandReads(folder, random);
  // Taken before the damage, because fs::relative follows symbolic links: afterwards an endless
  // file would be named by the device it points to.
  const std::string name = fs::relative(file, folder).string();
  // Collects the errors of the file-system calls below, so a step the system refuses does not
  // throw and end the whole campaign.
  std::error_code ec;
  switch (pick(random, 7)) {
    case 0:
    case 1:
      return "broken " + mutateContentFolder(folder, random);
    case 2: {  // huge: sparse, so it costs no room and reading it whole would cost 600 MB
      if (chance(random, 0.5)) file = folder / "templates/Huge.json";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"objects\": [";
      // The stream above has closed by now, so its text is on file before the size changes.
      // Growing the file fills the rest with zero bytes. The largest size needs the ull suffix,
      // because 4u << 30 would wrap round to 0 in 32 bits.
      fs::resize_file(
          file,
          pickFrom(random, std::array<std::uintmax_t, 3>{(16u << 20) + 1, 600u << 20, 4ull << 30}),
          ec);
      return "huge " + name;
    }
    case 3:  // endless
      // The file has to go first, since a link cannot be created under a name already in use.
      fs::remove(file, ec);
      // Neither device ever reports an end of file. What /dev/urandom delivers differs from run to
      // run, so the seed repeats the link but not the bytes read through it.
      fs::create_symlink(chance(random, 0.5) ? "/dev/zero" : "/dev/urandom", file, ec);
      return "endless " + name;
    case 4:  // not a regular file
      if (chance(random, 0.5)) {
        // Opening a fifo for reading waits until something opens it for writing. Nothing here
        // does, so a command that opens it without looking at the file type first would wait until
        // the time limit.
        fs::remove(file, ec);
        ::mkfifo(file.c_str(), 0644);
        return "fifo " + name;
      }
      // A directory with a .json name meets code that goes by the extension alone.
      fs::create_directories(folder / "templates/Folder.json", ec);
      return "folder templates/Folder.json";
    case 5:  // looping
      if (chance(random, 0.5)) {
        fs::remove(file, ec);
        // The target is the bare file name, resolved in the link's own directory, so the link
        // leads to itself and opening it fails.
        fs::create_symlink(file.filename(), file, ec);
        return "self link " + name;
      }
      // The link's ".." is resolved from templates and so means the content folder itself. A walk
      // that follows links would go through templates/up/templates/up without end.
      fs::create_directory_symlink("..", folder / "templates/up", ec);
      fs::create_symlink("loop.json", folder / "templates/loop.json", ec);
      return "looping links in templates";
    default:  // compact past what the game reads, once laid out
      std::ofstream(folder / "templates/Prop.json", std::ios::binary | std::ios::trunc)
          << compactTemplate(pickFrom(random, std::array<std::size_t, 2>{1000, 600'000}));
      return "compact templates/Prop.json";
  }
}

}  // namespace

// Damages the folder, then draws a command line independently of the damage, so a command may
// never touch the damaged file. The arguments start after the program's name, which the caller
// puts in front.
AuthoringCase mutateAuthoringFolder(const fs::path& folder, Random& random) {
  AuthoringCase made;
  made.what = damageFolder(folder, random);
  const std::string content = folder.string();
  // Drawn in every case although only one uses it, so the draws after it do not depend on the
  // command.
  const std::string level = "Level0" + std::to_string(1 + pick(random, 8));
  switch (pick(random, 9)) {
    case 0:
      made.arguments = {"check", "--content", content};
      break;
    case 1:
      made.arguments = {"format", "--content", content};
      break;
    case 2:
      made.arguments = {"layout", level, "--content", content};
      break;
    case 3:
      made.arguments = {"layout", "--check", "--content", content};
      break;
    case 4: {
      // The slots command gets this file by its path, so the damage elsewhere in the folder need
      // not matter to it.
      const fs::path slots = folder / "slots.json";
      std::ofstream(slots, std::ios::binary | std::ios::trunc) << brokenSlots(random);
      made.arguments = {"slots", slots.string()};
      made.what += ", broken slots";
      break;
    }
    case 5:
      // Either a content file that was not written as a slots file, and may be damaged, or a
      // device that never ends.
      made.arguments = {"slots", chance(random, 0.5) ? fileACommandReads(folder, random).string()
                                                     : std::string("/dev/zero")};
      break;
    case 6:  // synthesising writes every clip: now and then
      // One case in nine comes here and a fifth of those synthesise, about one in 45 overall; the
      // others run another check.
      made.arguments = chance(random, 0.2)
                           ? std::vector<std::string>{"synth-clips", "--content", content}
                           : std::vector<std::string>{"check", "--content", content};
      break;
    case 7:  // a command line nobody meant
      // The long word stays below the 128 KiB that Linux allows for a single argument, so the
      // program is started and has to deal with it itself.
      made.arguments = {pickFrom(
          random,
          std::array<std::string, 4>{std::string(100'000, 'x'), "layout", "slots", "--content"})};
      if (chance(random, 0.5)) made.arguments.push_back(std::string(50'000, 'y'));
      break;
    default:
      made.arguments = {pickFrom(random, std::array<const char*, 5>{"check", "format", "slots",
                                                                    "layout", "synth-clips"}),
                        "--help"};
      break;
  }
  return made;
}

}  // namespace fizzrun_fuzz

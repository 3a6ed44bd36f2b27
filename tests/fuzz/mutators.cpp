#include "mutators.h"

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

std::size_t pick(Random& random, std::size_t count) {
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}
bool chance(Random& random, double p) { return std::bernoulli_distribution(p)(random); }
template <class T, std::size_t N>
const T& pickFrom(Random& random, const std::array<T, N>& items) {
  return items[pick(random, N)];
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Raw JSON texts put in place of a value: the limits of every reader, and past them.
std::string rawValue(Random& random) {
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
  Json* value;
  Json* parent;
};
void collect(Json& value, Json* parent, std::vector<Place>& out) {
  out.push_back({&value, parent});
  if (value.is_array() || value.is_object())
    for (Json& item : value) collect(item, &value, out);
}

// One change to the document; raw texts stand in as marked strings until it is written.
void mutateValue(Json& document, Random& random, std::vector<std::string>& raws) {
  std::vector<Place> places;
  collect(document, nullptr, places);
  const Place place = places[pick(random, places.size())];
  Json& value = *place.value;
  switch (pick(random, 7)) {
    case 0:
    case 1:
      value = "\x01raw" + std::to_string(raws.size());
      raws.push_back(rawValue(random));
      break;
    case 2:  // removed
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
        const Json item = value[pick(random, value.size())];
        const std::size_t copies = pickFrom(random, std::array<std::size_t, 3>{2, 100, 10000});
        for (std::size_t i = 0; i < copies; ++i) value.push_back(item);
      }
      break;
    case 5:  // the type changes, the meaning stays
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

std::string withRawValues(const Json& document, const std::vector<std::string>& raws) {
  std::string text = document.dump(2);
  for (std::size_t i = raws.size(); i-- > 0;) {
    const std::string marker = "\"\\u0001raw" + std::to_string(i) + "\"";
    const auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), raws[i]);
  }
  return text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

std::string mutateBytes(std::string bytes, Random& random) {
  const std::size_t changes = 1 + pick(random, 4);
  for (std::size_t n = 0; n < changes && !bytes.empty(); ++n) {
    switch (pick(random, 5)) {
      case 0:
        bytes[pick(random, bytes.size())] = static_cast<char>(pick(random, 256));
        break;
      case 1:
        bytes.resize(pick(random, bytes.size()));
        break;
      case 2: {  // a large little-endian size where a header keeps one
        const std::size_t at = pickFrom(random, std::array<std::size_t, 6>{4, 16, 22, 24, 28, 40});
        for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
          bytes[at + i] = static_cast<char>(chance(random, 0.5) ? 0xFF : 0x7F);
        break;
      }
      case 3:
        bytes.insert(pick(random, bytes.size() + 1), 1,
                     pickFrom(random, std::array<char, 8>{'[', '{', '"', '\\', ',', '\0', '\n',
                                                          static_cast<char>(0xFF)}));
        break;
      default: {
        const std::size_t at = pick(random, bytes.size());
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
  std::optional<Json> readable =
      platform::readJsonText(text, platform::kContentJsonLimits, problem);
  if (!readable) return mutateBytes(text, random);
  Json& document = *readable;
  std::vector<std::string> raws;
  const std::size_t changes = 1 + pick(random, 3);
  for (std::size_t n = 0; n < changes; ++n) mutateValue(document, random, raws);
  std::string out = withRawValues(document, raws);
  return chance(random, 0.15) ? mutateBytes(std::move(out), random) : out;
}

std::string mutateContentFolder(const fs::path& folder, Random& random) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() != ".fzs")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string what;
  const std::size_t count = chance(random, 0.2) ? 2 : 1;
  for (std::size_t n = 0; n < count; ++n) {
    // project.json and the scene are where most of the content is: they are picked more often.
    fs::path file = files[pick(random, files.size())];
    if (chance(random, 0.3))
      file = folder / (chance(random, 0.5) ? "project.json" : "scenes/game.json");
    const std::string text = readFile(file);
    const bool json = file.extension() == ".json";
    const std::string broken = json ? mutateJsonText(text, random) : mutateBytes(text, random);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
    what += (what.empty() ? "" : ", ") + fs::relative(file, folder).string();
  }
  return what;
}

std::vector<std::pair<std::string, std::string>> mutateStoredTexts(Random& random) {
  std::vector<std::pair<std::string, std::string>> texts = playedRecords();
  const std::size_t broken = 1 + pick(random, 3);
  for (std::size_t n = 0; n < broken; ++n) {
    std::string& text = texts[pick(random, texts.size())].second;
    switch (pick(random, 8)) {
      case 0:
        text = mutateBytes(text, random);
        break;
      case 1:  // texts no save writes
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
  static const std::array<const char*, 14> kFields = {"LevelData.continousLevel",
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
  static const std::array<const char*, 9> kCalls = {
      "DataManager DataManager.SaveAllData",
      "DataManager DataManager.LoadAllData",
      "SDKManager SDKManager.WinEvent 1",
      "SDKManager SDKManager.StartLevelEvent -1",
      "GameStateManager GameStateManager.RestartState 1",
      "Player PlayerBehavior.Fell",
      "Player Nothing.Here",
      "Player PlayerBehavior.NextLevel",
      "DataManager DataManager.SaveAllData extra"};
  // Numbers at and past every limit; frame-running commands take only the short ones.
  static const std::array<const char*, 22> kNumbers = {
      "0",   "1",    "-1",   "0.5",        "1e309",      "-1e309",      "1e39",  "3e38",
      "nan", "inf",  "-inf", "2147483647", "2147483648", "-2147483649", "1e-30", "x",
      "",    "0x10", "+1",   "1,2,3",      "true",       "\"\xff\""};
  static const std::array<const char*, 12> kFrameCounts = {
      "0", "1", "2", "5", "30", "-1", "x", "nan", "2147483648", "1e3", "", "1.5"};
  static const std::array<const char*, 12> kSeconds = {"0",   "0.1",   "0.5",  "1", "-1", "nan",
                                                       "inf", "1e309", "1e39", "x", "",   "1e-30"};
  auto number = [&] { return std::string(kNumbers[pick(random, kNumbers.size())]); };
  std::string script;
  const std::size_t lines = 1 + pick(random, 8);
  for (std::size_t n = 0; n < lines; ++n) {
    std::string line;
    const std::size_t kind = pick(random, 16);
    switch (kind) {
      case 0:
        line = "frames " + std::string(pickFrom(random, kFrameCounts));
        break;
      case 1:
        line = "until " + std::string(pickFrom(random, kStates));
        if (chance(random, 0.9)) line += " max " + std::string(pickFrom(random, kFrameCounts));
        break;
      case 2:
        line = "seconds " + std::string(pickFrom(random, kSeconds));
        break;
      case 3:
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
        line = "drag " + number() + " " + number() + " 500 900 " +
               pickFrom(random, std::array<const char*, 6>{"1", "2", "5", "0", "-1", "x"});
        break;
      case 8:
        line = "click " + std::string(pickFrom(random, kObjects));
        break;
      case 9:
        line = "call " + std::string(pickFrom(random, kCalls));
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
    if (!runsFrames && chance(random, 0.1)) line = mutateBytes(line, random);
    script += line + (chance(random, 0.05) ? "\r\n" : "\n");
  }
  return script;
}

}  // namespace fizzrun_fuzz

/*
 * Records a run to a JSON file and plays it back. While recording, a callback before each frame
 * copies the queued input into the Replay with its frame number, and writeReplay stores that with
 * the seed, frame time, display, stored blocks, content hash and ending. For playback readReplay
 * checks the file, installStoredBlocks puts the blocks into a fresh memory store, which must
 * happen before the scene loads, and a callback feeds the input back at the same frame numbers.
 * The caller compares contentHash before the run and replayEnding after it.
 */
#include "replay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/block_fields.h"
#include "platform/content/file_bytes.h"
#include "platform/content/json_text.h"
#include "platform/core/text_parse.h"
#include "platform/scene/frame_loop.h"
#include "platform/storage/key_value_store.h"

namespace fizzrun {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// The tag that tells a replay from any other JSON file.
constexpr std::string_view kReplayTag = "fizzrun replay";
// Only an equal number is accepted on reading, so a change to the layout needs a new number here.
constexpr int kReplayVersion = 1;
// A long run by hand is some thousands of input events; a bot's is a few hundred.
constexpr std::size_t kReplayMaxBytes = 64u << 20;
// A replay nests four levels (the ending's blocks); ten leaves room and nothing more.
constexpr platform::JsonLimits kReplayJsonLimits{10, kReplayMaxBytes};
// No content file is near this; a larger one is no content of ours.
constexpr std::size_t kContentFileMaxBytes = 64u << 20;
// Ten hours at 60 frames a second.
constexpr int kMaxReplayFrames = 2'160'000;
constexpr int kMaxScreenSide = 16384;
// In bytes. A longer key name makes the whole replay refused; it is not cut short.
constexpr std::size_t kMaxKeyText = 64;

// The blocks the game loads at every scene load, by their keys in the store.
constexpr std::array<std::string_view, 4> kLoadedBlocks{
    kBlockName<SettingsData>, kBlockName<CoinData>, kBlockName<LevelData>, kBlockName<ScoreData>};

// In the order of ReplayInput::Kind: writing indexes this array by the enum and reading casts the
// index back, so reordering either one changes what an entry means.
constexpr std::array<std::string_view, 5> kInputKinds{"press", "move", "release", "key", "text"};

// Carries hash on from call to call, so several pieces hash as one run of bytes. The order is that
// of FNV-1a: XOR first, then multiply.
void fnv1a(std::uint64_t& hash, std::string_view bytes) {
  for (const char c : bytes) {
    // Without the cast a char of 0x80 or more could be negative and flip the upper bits as well.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
}

// A press at (100, 200) in frame 12 becomes an array of 12, "press" and the two coordinates; a
// release is only the frame and the kind. inputFromJson demands exactly these lengths.
Json inputToJson(const ReplayInput& in) {
  Json out = Json::array({in.frame, kInputKinds[static_cast<std::size_t>(in.kind)]});
  switch (in.kind) {
    case ReplayInput::Kind::Press:
    case ReplayInput::Kind::Move:
      out.push_back(platform::floatToJson(in.position.x));
      out.push_back(platform::floatToJson(in.position.y));
      break;
    case ReplayInput::Kind::Key:
    case ReplayInput::Kind::Text:
      out.push_back(in.text);
      break;
    case ReplayInput::Kind::Release:
      break;
  }
  return out;
}

// Takes whole numbers from lo to hi and leaves out alone otherwise; 3.0 is refused, being a float.
// An unsigned value too large for int64 turns negative in the conversion, and falls below lo
// because the callers here pass 0 or more.
bool intIn(const Json& j, int lo, int hi, int& out) {
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// earliest is the frame of the entry before, which keeps the list sorted by frame. playInput
// depends on that, as it stops at the first entry that lies ahead.
bool inputFromJson(const Json& j, int frames, int earliest, ReplayInput& in) {
  if (!j.is_array() || j.size() < 2 || !intIn(j[0], earliest, frames, in.frame) ||
      !j[1].is_string())
    return false;
  const auto kind = std::find(kInputKinds.begin(), kInputKinds.end(), j[1].get<std::string>());
  if (kind == kInputKinds.end()) return false;
  in.kind = static_cast<ReplayInput::Kind>(kind - kInputKinds.begin());
  switch (in.kind) {
    case ReplayInput::Kind::Press:
    case ReplayInput::Kind::Move:
      return j.size() == 4 && platform::jsonToFloat(j[2], in.position.x) &&
             platform::jsonToFloat(j[3], in.position.y);
    case ReplayInput::Kind::Key:
    case ReplayInput::Kind::Text:
      if (j.size() != 3 || !j[2].is_string()) return false;
      in.text = j[2].get<std::string>();
      return in.text.size() <= (in.kind == ReplayInput::Kind::Key ? kMaxKeyText : 4096u);
    case ReplayInput::Kind::Release:
      return j.size() == 2;
  }
  return false;
}

bool displayFromJson(const Json& j, platform::DisplayInfo& d) {
  // The keys are checked first because operator[] on a const Json must not be given a key that is
  // absent.
  if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j.contains("safeArea") ||
      !j.contains("refreshRate"))
    return false;
  const Json& area = j["safeArea"];
  return intIn(j["width"], 1, kMaxScreenSide, d.width) &&
         intIn(j["height"], 1, kMaxScreenSide, d.height) && area.is_array() && area.size() == 4 &&
         platform::jsonToFloat(area[0], d.safeArea.x) &&
         platform::jsonToFloat(area[1], d.safeArea.y) &&
         platform::jsonToFloat(area[2], d.safeArea.width) &&
         platform::jsonToFloat(area[3], d.safeArea.height) &&
         platform::jsonToFloat(j["refreshRate"], d.refreshRate) && d.refreshRate > 0.0f;
}

// Why the replay's value cannot be read, or "" when it reads whole.
std::string replayFromJson(const Json& j, Replay& r) {
  if (!j.is_object() || !j.contains("replay") || j["replay"] != kReplayTag)
    return "not a fizzrun replay";
  // Tested before the keys, so a file of another version is reported as that and not as one
  // lacking a key.
  if (!j.contains("version") || j["version"] != kReplayVersion)
    return "a replay of another version";
  for (const char* key :
       {"content", "seed", "frameTime", "display", "blocks", "inputs", "frames", "ending"})
    if (!j.contains(key)) return std::string("no \"") + key + "\"";
  // contentHash writes 16 digits. Only the length is tested here; a hash that differs is turned
  // down by the comparison in main.
  if (!j["content"].is_string() || j["content"].get<std::string>().size() != 16)
    return "a bad content hash";
  r.contentHash = j["content"].get<std::string>();
  if (!j["seed"].is_string() || !platform::parseNumber(j["seed"].get<std::string>(), r.seed))
    return "a bad seed";
  if (!platform::jsonToFloat(j["frameTime"], r.frameTime) || !(r.frameTime > 0.0f) ||
      r.frameTime > 1.0f)
    return "a bad frame time";
  if (!displayFromJson(j["display"], r.display)) return "a bad screen";
  // Must be read before the inputs, whose frame numbers it bounds.
  if (!intIn(j["frames"], 0, kMaxReplayFrames, r.frames)) return "a bad frame count";
  if (!j["blocks"].is_object()) return "bad stored blocks";
  r.blocks.clear();
  for (const auto& [key, value] : j["blocks"].items()) {
    if (std::find(kLoadedBlocks.begin(), kLoadedBlocks.end(), key) == kLoadedBlocks.end())
      return "a stored block of no known name";
    if (!value.is_string() ||
        value.get<std::string>().size() > platform::kStoredJsonLimits.maxBytes)
      return "a bad stored " + key;
    r.blocks.push_back({key, value.get<std::string>()});
  }
  if (!j["inputs"].is_array()) return "bad inputs";
  r.inputs.clear();
  r.inputs.reserve(j["inputs"].size());
  // Equal frames may follow each other, but none may go back: frames 3, 3, 7 pass, while 3, 7, 5
  // fail with "a bad input at entry 3".
  int earliest = 0;
  for (const Json& e : j["inputs"]) {
    ReplayInput in;
    if (!inputFromJson(e, r.frames, earliest, in))
      return "a bad input at entry " + std::to_string(r.inputs.size() + 1);
    earliest = in.frame;
    r.inputs.push_back(std::move(in));
  }
  if (!j["ending"].is_object()) return "a bad ending";
  r.ending = j["ending"];
  return "";
}

}  // namespace

// Hashes each regular file's relative path, a zero byte, its size in decimal and its bytes, so a
// renamed file changes the result but moving the whole folder does not. Returns "" with problem
// filled when something cannot be read; callers take the empty string as the failure.
std::string contentHash(const std::string& contentDir, std::string& problem) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && !ec) files.push_back(it->path());
  if (ec) {
    problem = contentDir + " cannot be read (" + ec.message() + ")";
    return "";
  }
  // Directory order is unspecified, so without the sort the same content could hash differently.
  std::sort(files.begin(), files.end());
  std::uint64_t hash = 14695981039346656037ull;
  for (const fs::path& file : files) {
    std::string bytes, why;
    if (!platform::readFileBytes(file.string(), kContentFileMaxBytes, bytes, why)) {
      problem = file.string() + ": " + why;
      return "";
    }
    const std::string relative = file.lexically_relative(contentDir).generic_string();
    fnv1a(hash, relative);
    // The length is given because the literal alone would end at its zero byte and add nothing.
    fnv1a(hash, std::string_view("\0", 1));
    fnv1a(hash, std::to_string(bytes.size()));
    fnv1a(hash, bytes);
  }
  // Sixteen digits and the terminator; the zero padding keeps the length at the 16 that
  // replayFromJson demands.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// A block with empty text is left out. To capture the state the run starts from, this has to be
// called before the game plays, as main does.
std::vector<StoredBlockText> storedBlockTexts() {
  std::vector<StoredBlockText> out;
  for (const std::string_view key : kLoadedBlocks)
    if (std::string value = platform::keyValueStore().getText(key); !value.empty())
      out.push_back({std::string(key), std::move(value)});
  return out;
}

void installStoredBlocks(const std::vector<StoredBlockText>& blocks) {
  platform::installKeyValueStore(platform::makeMemoryStore());
  for (const StoredBlockText& b : blocks) platform::keyValueStore().setText(b.key, b.value);
}

// Both the recorded and the replayed dump pass through here before they are compared, so changing
// this list can make existing replays count as ending otherwise than recorded. A key the dump
// lacks is skipped.
Json replayEnding(const Json& dump) {
  Json out = Json::object();
  for (const char* key : {"frame", "time", "state", "blocks", "crowd", "panels"})
    if (dump.contains(key)) out[key] = dump[key];
  return out;
}

bool writeReplay(const std::string& file, const Replay& r, std::string& problem) {
  Json blocks = Json::object();
  for (const StoredBlockText& b : r.blocks) blocks[b.key] = b.value;
  Json inputs = Json::array();
  for (const ReplayInput& in : r.inputs) inputs.push_back(inputToJson(in));
  const platform::ScreenRect& a = r.display.safeArea;
  const Json out{{"replay", kReplayTag},
                 {"version", kReplayVersion},
                 {"content", r.contentHash},
                 {"seed", std::to_string(r.seed)},
                 {"frameTime", platform::floatToJson(r.frameTime)},
                 {"display",
                  {{"width", r.display.width},
                   {"height", r.display.height},
                   {"safeArea",
                    Json::array({platform::floatToJson(a.x), platform::floatToJson(a.y),
                                 platform::floatToJson(a.width), platform::floatToJson(a.height)})},
                   {"refreshRate", platform::floatToJson(r.display.refreshRate)}}},
                 {"blocks", std::move(blocks)},
                 {"inputs", std::move(inputs)},
                 {"frames", r.frames},
                 {"ending", r.ending}};
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  // Typed text or a key name that is not valid UTF-8 gets U+FFFD in its place; the default handler
  // would throw.
  stream << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  // One check covers opening, writing and flushing, because a stream that has failed stays failed.
  if (!stream.flush()) {
    problem = "cannot be written";
    return false;
  }
  return true;
}

// On false the replay may be partly filled, so the caller must not play it.
bool readReplay(const std::string& file, Replay& replay, std::string& problem) {
  std::string bytes;
  if (!platform::readFileBytes(file, kReplayMaxBytes, bytes, problem)) return false;
  const std::optional<Json> value = platform::readJsonText(bytes, kReplayJsonLimits, problem);
  if (!value) return false;
  problem = replayFromJson(*value, replay);
  return problem.empty();
}

// The callback holds references, so loop and replay must outlive the frames. Within a frame
// pointer events are stored first, then keys, then text; the order inside each queue is kept, but
// not the order between queues.
void recordInput(platform::FrameLoop& loop, Replay& replay) {
  loop.addBeforeFrame([&loop, &replay] {
    const platform::Input& in = platform::input();
    const int frame = loop.time().frameCount;
    for (const platform::Input::Event& e : in.queuedPointer()) {
      const auto kind = e.kind == platform::Input::Kind::Press  ? ReplayInput::Kind::Press
                        : e.kind == platform::Input::Kind::Move ? ReplayInput::Kind::Move
                                                                : ReplayInput::Kind::Release;
      // A release carries its position only in memory; inputToJson does not write it.
      replay.inputs.push_back({frame, kind, e.position, {}});
    }
    for (const std::string& key : in.queuedKeys())
      replay.inputs.push_back({frame, ReplayInput::Kind::Key, {}, key});
    if (!in.queuedText().empty())
      replay.inputs.push_back({frame, ReplayInput::Kind::Text, {}, in.queuedText()});
  });
}

void playInput(platform::FrameLoop& loop, const Replay& replay) {
  loop.addBeforeFrame([&loop, &replay, next = std::size_t{0}]() mutable {
    platform::Input& in = platform::input();
    // Drops what the player did since the last frame, so only recorded input reaches the game,
    // even after the last entry.
    in.discardQueued();
    const int frame = loop.time().frameCount;
    // next lives on in the callback between frames. With entries at frames 3, 3 and 7, frame 3
    // queues two and leaves next at 2, and the third waits for frame 7.
    for (; next < replay.inputs.size() && replay.inputs[next].frame <= frame; ++next) {
      const ReplayInput& e = replay.inputs[next];
      switch (e.kind) {
        case ReplayInput::Kind::Press:
          in.queuePress(e.position);
          break;
        case ReplayInput::Kind::Move:
          in.queueMove(e.position);
          break;
        case ReplayInput::Kind::Release:
          in.queueRelease();
          break;
        case ReplayInput::Kind::Key:
          in.queueKey(e.text);
          break;
        case ReplayInput::Kind::Text:
          in.queueText(e.text);
          break;
      }
    }
  });
}

}  // namespace fizzrun

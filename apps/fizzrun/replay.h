#pragma once
// A replay: what decides a run, so it can be played again to the same end. The content's hash,
// the seed, the fixed frame time, the screen, the stored blocks at the start, and the player's
// input with the frame that saw it; and how the run ended, to check a playback against.
// `fizzrun --record FILE` writes one, `fizzrun --replay FILE` plays it, and the author's bot keeps
// one for each level it played.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/json_number.h"
#include "platform/display/display.h"
#include "platform/input/input.h"

namespace platform {
class FrameLoop;
}

namespace fizzrun {

// One input event as the frame `frame` saw it: a pointer press, move or release (in pixels of
// the replay's screen), a key by name, or typed text.
struct ReplayInput {
  enum class Kind { Press, Move, Release, Key, Text };
  int frame = 0;
  Kind kind = Kind::Press;
  platform::Vec2 position{0.0f};
  std::string text;  // the key's name or the typed text
};

struct StoredBlockText {
  std::string key;
  std::string value;
};

struct Replay {
  std::string contentHash;
  std::uint64_t seed = 1;
  float frameTime = 1.0f / 60.0f;
  platform::DisplayInfo display;
  std::vector<StoredBlockText> blocks;  // the loaded blocks as stored at the start
  std::vector<ReplayInput> inputs;      // in frame order
  int frames = 0;                       // frames the run lasted
  platform::Json ending;                // replayEnding() at the end of the run
};

// A whole content folder as one hash: every regular file's path and bytes, in path order.
// Empty, with `problem` set, when a file cannot be read.
std::string contentHash(const std::string& contentDir, std::string& problem);

// The texts the store holds now under the keys the game loads at every scene load.
std::vector<StoredBlockText> storedBlockTexts();
// A store of this run holding just those texts: a replay never reads or writes a player's save.
void installStoredBlocks(const std::vector<StoredBlockText>& blocks);

// What two plays of one replay must agree on at the end: the frame, the time, the state, the
// blocks, the crowd and the panels of a dump (the log, sounds and haptics differ between a
// window and a headless run).
platform::Json replayEnding(const platform::Json& dump);

bool writeReplay(const std::string& file, const Replay& replay, std::string& problem);
// The replay in `file`; false, with `problem` in a few words, when it is not one whole replay
// within its bounds (damaged, truncated, foreign, too large).
bool readReplay(const std::string& file, Replay& replay, std::string& problem);

// Records the input each frame sees into `replay.inputs`. Install between the window's events
// and the input's beginFrame.
void recordInput(platform::FrameLoop& loop, Replay& replay);
// Feeds each frame the input the replay recorded for it, and nothing else. Install at the same
// place.
void playInput(platform::FrameLoop& loop, const Replay& replay);

}  // namespace fizzrun

/*
 * Turns events queued between frames into one frame's view of the pointer, keys and text. Queue
 * calls only append; beginFrame replays the pointer events in arrival order and swaps keys and
 * text in, so these stay unchanged until the next beginFrame.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

void Input::queuePress(Vec2 pixels) { queued_.push_back({Kind::Press, pixels}); }
void Input::queueMove(Vec2 pixels) { queued_.push_back({Kind::Move, pixels}); }
// The stored position is the last one applied, not that of a move still queued; beginFrame ignores
// it for a release.
void Input::queueRelease() { queued_.push_back({Kind::Release, position_}); }
void Input::queueKey(std::string key) { queuedKeys_.push_back(std::move(key)); }
void Input::queueText(std::string utf8) { queuedText_ += utf8; }

void Input::discardQueued() {
  queued_.clear();
  queuedKeys_.clear();
  queuedText_.clear();
}

void Input::setScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Input::beginFrame() {
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  for (const Event& e : queued_) {
    switch (e.kind) {
      case Kind::Press:
        seen_ = true;
        // A second press while held is no new press. Press then release in one batch sets both
        // frame flags and leaves held_ false.
        if (!held_) pressedThisFrame_ = true;
        held_ = true;
        position_ = e.position;
        break;
      case Kind::Move:
        seen_ = true;
        position_ = e.position;
        break;
      case Kind::Release:
        if (held_) releasedThisFrame_ = true;
        held_ = false;
        break;
    }
  }
  queued_.clear();
  keys_.swap(queuedKeys_);
  queuedKeys_.clear();
  text_.swap(queuedText_);
  queuedText_.clear();
}

bool Input::keyPressedThisFrame(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

Input& input() {
  static Input state;
  return state;
}

}  // namespace platform

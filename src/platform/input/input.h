#pragma once
// Pointer and key input as the game sees it: the primary pointer (mouse or first touch, never
// both) and keys pressed this frame. Devices and the headless driver queue events; the loop
// applies them at the start of the next frame.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Input {
 public:
  // Queued from outside the frame; seen by the next frame.
  void queuePress(Vec2 pixels);
  void queueMove(Vec2 pixels);
  void queueRelease();
  void queueKey(std::string key);
  // Typed text, UTF-8, as the keyboard layout made it (not key names).
  void queueText(std::string utf8);
  void setScreenSize(int width, int height);

  // Applies the queued events; called by the loop before each frame.
  void beginFrame();

  // The pointer's events as queued for the next frame, in order: what a replay records.
  enum class Kind { Press, Move, Release };
  struct Event {
    Kind kind;
    Vec2 position;
  };
  const std::vector<Event>& queuedPointer() const { return queued_; }
  const std::vector<std::string>& queuedKeys() const { return queuedKeys_; }
  const std::string& queuedText() const { return queuedText_; }
  // Drops what is queued for the next frame: a replay's frames see only the recorded input.
  void discardQueued();

  // What this frame sees. Pixels have their origin at the lower left.
  bool pointerPressedThisFrame() const { return pressedThisFrame_; }
  bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
  bool pointerHeld() const { return held_; }
  Vec2 pointerPosition() const { return position_; }
  bool keyPressedThisFrame(std::string_view key) const;
  const std::vector<std::string>& keysThisFrame() const { return keys_; }
  const std::string& textThisFrame() const { return text_; }
  // A press or a move has arrived: before that the pointer's position means nothing.
  bool pointerSeen() const { return seen_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  std::vector<Event> queued_;
  std::vector<std::string> queuedKeys_;
  std::vector<std::string> keys_;
  std::string queuedText_;
  std::string text_;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool held_ = false;
  bool seen_ = false;
  Vec2 position_{0.0f};
  int width_ = 1080;
  int height_ = 1920;
};

Input& input();

}  // namespace platform

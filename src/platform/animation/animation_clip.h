#pragma once
// An authored clip: keyframes over time for an object's local scale, position and rotation (Euler
// degrees) and for its colour, each track optional, blended linearly between keys. Clips are
// content assets (content/animations/NAME.json), named after their file.
//
//   { "loop": true,
//     "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.4, "value": [1.2, 1.2, 1.2]}],
//     "color": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 0.4, "value": [1, 0.5, 0.5, 1]}] }
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Assets;

template <class V>
struct Keyframe {
  float time = 0.0f;
  V value{};
};

// Keys in time order. Before the first key it holds the first value, after the last the last.
template <class V>
struct Track {
  std::vector<Keyframe<V>> keys;

  bool empty() const { return keys.empty(); }
  V at(float t) const {
    if (keys.empty()) return V{};
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (t > keys[i].time) continue;
      const Keyframe<V>& a = keys[i - 1];
      const Keyframe<V>& b = keys[i];
      const float span = b.time - a.time;
      return span <= 0.0f ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
    }
    return keys.back().value;
  }
};

struct AnimationClip {
  static constexpr const char* kAssetKind = "animation";

  Track<Vec3> scale, position, rotation;  // rotation in Euler degrees, as authored
  Track<Color> color;
  bool loop = false;    // starts over at its end, else holds its last keys
  float length = 0.0f;  // seconds; the last key's time unless authored

  // A clip's own time for `seconds` since it began: wrapped when it loops, else held at its end.
  float localTime(float seconds) const;
  // True once a clip that does not loop has played to its end.
  bool finished(float seconds) const { return !loop && seconds >= length; }
};

// The asset loader: every content/animations/*.json. Throws ContentError naming file and field.
void loadAnimations(const std::string& contentDirectory, Assets& into);

}  // namespace platform

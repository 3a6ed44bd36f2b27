/*
 * Turns the JSON files of the content's animations folder into AnimationClip assets and maps
 * elapsed seconds to a clip's own time. loadAnimations hands each document to readClip, which
 * passes its tracks to readTrack, which checks values with readValue. A bad member throws a
 * ContentError naming its field, so a clip is added only once it has been read whole.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/content/asset_folder.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/content/json_number.h"

namespace platform {
namespace fs = std::filesystem;

// With a length of 0.4, 1.0 s gives about 0.2 when looping and 0.4 when not; a loop at exactly its
// length is back at 0. The early return keeps fmod from dividing by zero, which would give NaN.
float AnimationClip::localTime(float seconds) const {
  if (length <= 0.0f) return 0.0f;
  if (!loop) return std::clamp(seconds, 0.0f, length);
  return std::fmod(std::max(seconds, 0.0f), length);
}

namespace {

// Takes exactly N numbers. On failure `out` may be partly written, so the caller must drop it.
template <int N, class V>
bool readValue(const Json& j, V& out) {
  if (!j.is_array() || static_cast<int>(j.size()) != N) return false;
  for (int i = 0; i < N; ++i)
    if (!jsonToFloat(j[static_cast<std::size_t>(i)], out[i])) return false;
  return true;
}

template <int N, class V>
void readTrack(const Json& j, Track<V>& track, const std::string& shown, const std::string& key,
               const char* valueShape) {
  const std::string expected =
      std::string("expected a list of {\"time\": seconds, \"value\": ") + valueShape + "}";
  if (!j.is_array()) throw ContentError(shown, "", key, expected);
  // Below every permitted time, so the first key passes the order check. Equal times pass too: two
  // keys at 0.4 make the value jump just after 0.4.
  float last = -1.0f;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string field = key + "[" + std::to_string(i) + "]";
    const Json& k = j[i];
    if (!k.is_object()) throw ContentError(shown, "", field, expected);
    for (const auto& [member, v] : k.items())
      if (member != "time" && member != "value")
        throw ContentError(shown, "", field + "." + member, "unknown member");
    Keyframe<V> frame;
    if (!k.contains("time") || !jsonToFloat(k["time"], frame.time) || frame.time < 0.0f)
      throw ContentError(shown, "", field + ".time", "expected a time of 0 seconds or more");
    if (frame.time < last)
      throw ContentError(shown, "", field + ".time", "keys must be in time order");
    if (!k.contains("value") || !readValue<N>(k["value"], frame.value))
      throw ContentError(shown, "", field + ".value", std::string("expected ") + valueShape);
    last = frame.time;
    track.keys.push_back(frame);
  }
}

AnimationClip readClip(const Json& j, const std::string& shown) {
  if (!j.is_object()) throw ContentError(shown, "", "", "expected an animation object");
  AnimationClip clip;
  bool lengthGiven = false;
  for (const auto& [key, value] : j.items()) {
    if (key == "loop") {
      if (!value.is_boolean()) throw ContentError(shown, "", key, "expected true or false");
      clip.loop = value.get<bool>();
    } else if (key == "length") {
      if (!jsonToFloat(value, clip.length) || clip.length <= 0.0f)
        throw ContentError(shown, "", key, "expected seconds above 0");
      lengthGiven = true;
    } else if (key == "scale" || key == "position" || key == "rotation") {
      Track<Vec3>& track = key == "scale"      ? clip.scale
                           : key == "position" ? clip.position
                                               : clip.rotation;
      readTrack<3>(value, track, shown, key, "[x, y, z]");
    } else if (key == "color") {
      readTrack<4>(value, clip.color, shown, key, "[r, g, b, a]");
    } else {
      throw ContentError(shown, "", key, "unknown member");
    }
  }
  // Worked out after the loop, since members may come in any order. Keys are in time order, so
  // each track's last key is its latest: scale ending at 0.4 and colour at 0.6 give 0.6. With no
  // keys the length stays 0.
  if (!lengthGiven)
    for (const Track<Vec3>* t : {&clip.scale, &clip.position, &clip.rotation})
      if (!t->empty()) clip.length = std::max(clip.length, t->keys.back().time);
  if (!lengthGiven && !clip.color.empty())
    clip.length = std::max(clip.length, clip.color.keys.back().time);
  return clip;
}

}  // namespace

void loadAnimations(const std::string& contentDirectory, Assets& into) {
  for (const AssetFile& file : assetFiles(contentDirectory, "animations")) {
    if (file.path.extension() != ".json") continue;
    const Json j = ContentFile::readDocument(file.path.string(), file.shown);
    into.add(file.path.stem().string(), std::make_unique<AnimationClip>(readClip(j, file.shown)));
  }
}

}  // namespace platform

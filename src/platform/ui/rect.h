#pragma once
// An axis-aligned rectangle: in canvas units or in screen pixels, y up from the lower left.
#include "platform/content/field_codec.h"
#include "platform/core/math.h"

namespace platform {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  static Rect fromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 centre() const { return (min + max) * 0.5f; }
  // Edges count as inside on the lower left only, so neighbouring rects share no point.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool operator==(const Rect&) const = default;
};

// Written as [x, y, width, height], as the computed rects are shown.
template <>
struct FieldCodec<Rect> {
  static bool read(const Json& j, Rect& out, const ReadContext&, std::string& error) {
    glm::vec4 v;
    if (!codec_detail::readFloats<glm::vec4, 4>(j, v, error, "[x, y, width, height]")) return false;
    out = Rect::fromPositionSize({v.x, v.y}, {v.z, v.w});
    return true;
  }
  static Json write(const Rect& r) {
    return codec_detail::writeFloats<glm::vec4, 4>(glm::vec4(r.min, r.size()));
  }
};

}  // namespace platform

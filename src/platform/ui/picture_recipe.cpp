/*
 * Turns a JSON recipe into a PictureRecipe, refusing members its shape does not use, and draws a
 * recipe into RGBA pixels. Drawing asks distanceAt for the signed distance from each pixel centre
 * to the shape's edge, and that number decides both the outline and the soft edge. Distances must
 * therefore arrive in pixels, negative inside; the icons, worked out in a unit square, are scaled
 * back first. Ranges are enforced while reading, not while drawing.
 */
#include "platform/ui/picture_recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "platform/content/field_codec.h"

namespace platform {
namespace {

struct ShapeName {
  std::string_view name;
  PictureShape shape;
  std::array<std::string_view, 2> members;  // what this shape reads beyond the common members
};
constexpr ShapeName kShapes[] = {
    {"roundedRect", PictureShape::RoundedRect, {"radius", ""}},
    {"circle", PictureShape::Circle, {"", ""}},
    {"ring", PictureShape::Ring, {"thickness", ""}},
    {"gradient", PictureShape::Gradient, {"", ""}},
    {"diamond", PictureShape::Diamond, {"", ""}},
    {"star", PictureShape::Star, {"points", "innerRadius"}},
    {"lock", PictureShape::Lock, {"", ""}},
    {"bottle", PictureShape::Bottle, {"", ""}},
};
constexpr std::string_view kCommon[] = {"shape",     "size",    "color",       "endColor",
                                        "direction", "outline", "outlineColor"};
// Bounds the sides, radius, thickness and outline alike; the size error spells the number out, so
// change both together.
constexpr int kLargest = 2048;

// ---- signed distances, in pixels: negative inside ---------------------------------------------

float box(Vec2 p, Vec2 half, float radius) {
  // The radius cannot pass the shorter half side: a 256x96 rect takes at most 48.
  radius = std::min(radius, std::min(half.x, half.y));
  // q is measured from the centre of the corner's arc; the length term counts outside, the min
  // term inside. Half sides of 10 with no radius give 5 at (13, 14) and -10 at the centre.
  const Vec2 q = glm::abs(p) - half + radius;
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float circle(Vec2 p, float radius) { return glm::length(p) - radius; }

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed by a
// horizontal ray from p, so either winding works. Needs at least one corner, and neighbouring
// corners must differ or the projection divides by zero.
float polygon(Vec2 p, std::span<const Vec2> v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // One end is tested with >= and the other with <, so a corner level with p is not counted
    // twice.
    const bool up = p.y >= v[i].y, down = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
    if ((up && down && left) || (!up && !down && !left)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// Folds p into one quadrant, where h picks the nearest point on the one edge left: -1 is the
// corner on x, 1 the corner on y. The sign comes from which side of that edge p lies on.
float rhombus(Vec2 p, Vec2 half) {
  p = glm::abs(p);
  const Vec2 toCorner = half - 2.0f * p;
  const float h =
      std::clamp((toCorner.x * half.x - toCorner.y * half.y) / glm::dot(half, half), -1.0f, 1.0f);
  const float d = glm::length(p - 0.5f * half * Vec2(1.0f - h, 1.0f + h));
  return p.x * half.y + p.y * half.x - half.x * half.y > 0.0f ? d : -d;
}

// The icons are drawn in the largest centred square, in units of its side.
struct StarCorners {
  std::vector<Vec2> corners;
  float shift = 0.0f;  // odd stars reach higher than low: this centres them
  // Outer and inner corners alternate counterclockwise from the top. Five points reach 0.5 up but
  // about 0.405 down, so shift is about 0.048; an even count gives 0.
  StarCorners(int points, float inner) {
    float low = 0.0f, high = 0.0f;
    for (int k = 0; k < 2 * points; ++k) {
      const float angle = 0.5f * kPi + static_cast<float>(k) * kPi / static_cast<float>(points);
      const float r = k % 2 == 0 ? 0.5f : 0.5f * inner;
      corners.emplace_back(r * std::cos(angle), r * std::sin(angle));
      low = std::min(low, corners.back().y);
      high = std::max(high, corners.back().y);
    }
    shift = (high + low) * 0.5f;
  }
};

float lock(Vec2 p) {
  p.y += 0.05f;
  const float body = box(p - Vec2(0.0f, -0.2f), {0.4f, 0.3f}, 0.08f);
  const Vec2 hinge{0.0f, 0.1f};
  const float middle = 0.24f, half = 0.05f;
  const Vec2 s = p - hinge;
  // Above the hinge the arch is half a ring; below it, two straight legs end 0.15 down, inside the
  // body, so no gap shows.
  const float arch = s.y >= 0.0f ? std::abs(glm::length(s) - middle) - half
                                 : std::max(std::abs(std::abs(s.x) - middle) - half, -0.15f - s.y);
  const float keyhole = std::min(circle(p - Vec2(0.0f, -0.15f), 0.07f),
                                 box(p - Vec2(0.0f, -0.25f), {0.03f, 0.1f}, 0.0f));
  // min joins shapes, and max with a negated distance cuts one out, here the keyhole.
  return std::max(std::min(body, arch), -keyhole);
}

float bottle(Vec2 p) {
  const float body = box(p - Vec2(0.0f, -0.15f), {0.22f, 0.33f}, 0.1f);
  // The shoulder overlaps both body and neck. Shapes that only touched would have distance 0 at
  // the joint and leave a half-transparent seam.
  static constexpr Vec2 shoulder[] = {
      {-0.22f, 0.08f}, {0.22f, 0.08f}, {0.08f, 0.3f}, {-0.08f, 0.3f}};
  const float neck = box(p - Vec2(0.0f, 0.36f), {0.08f, 0.08f}, 0.0f);
  const float cap = box(p - Vec2(0.0f, 0.45f), {0.1f, 0.04f}, 0.02f);
  return std::min({body, polygon(p, shoulder), neck, cap});
}

float distanceAt(const PictureRecipe& r, const StarCorners& star, Vec2 p) {
  const Vec2 half = Vec2(r.size) * 0.5f;
  const float side = static_cast<float>(std::min(r.size.x, r.size.y));
  switch (r.shape) {
    case PictureShape::RoundedRect:
      return box(p, half, r.radius);
    case PictureShape::Gradient:
      return box(p, half, 0.0f);
    case PictureShape::Circle:
      return circle(p, 0.5f * side);
    case PictureShape::Ring:
      // Distance to the ring's middle line, less half the thickness: side 128 and thickness 12
      // give a middle radius of 58, so the ring covers 52 to 64.
      return std::abs(circle(p, 0.5f * (side - r.thickness))) - 0.5f * r.thickness;
    case PictureShape::Diamond:
      return rhombus(p, half);
    case PictureShape::Star:
      return polygon(p / side + Vec2(0.0f, star.shift), star.corners) * side;
    case PictureShape::Lock:
      return lock(p / side) * side;
    case PictureShape::Bottle:
      return bottle(p / side) * side;
  }
  return 1.0f;
}

// ---- reading ----------------------------------------------------------------------------------

bool bad(std::string& field, std::string& problem, std::string_view member, std::string what) {
  field = std::string(member);
  problem = std::move(what);
  return false;
}

bool readColor(const Json& j, Color& out, std::string& error) {
  // Set before reading, so a colour of three numbers comes out opaque.
  out.a = 1.0f;
  return codec_detail::readFloats<Color, 4>(j, out, error, "[r, g, b] or [r, g, b, a]", 3);
}

bool readNumber(const Json& j, float& out, float low, float high, std::string& error) {
  if (!jsonToFloat(j, out) || out < low || out > high) {
    error = "expected a number from " + std::to_string(static_cast<int>(low)) + " to " +
            std::to_string(static_cast<int>(high)) + ", got " + codec_detail::describe(j);
    return false;
  }
  return true;
}

}  // namespace

bool readPictureRecipe(const Json& j, PictureRecipe& out, std::string& field,
                       std::string& problem) {
  if (!j.is_object()) return bad(field, problem, "", "expected a picture recipe {\"shape\": ...}");
  if (!j.contains("shape") || !j["shape"].is_string())
    return bad(field, problem, "shape", "every picture recipe names its shape");
  const std::string shapeName = j["shape"].get<std::string>();
  const ShapeName* shape = nullptr;
  std::string known;
  for (const ShapeName& s : kShapes) {
    if (s.name == shapeName) shape = &s;
    known += (known.empty() ? "" : ", ") + std::string(s.name);
  }
  if (!shape)
    return bad(field, problem, "shape", "unknown shape \"" + shapeName + "\" (" + known + ")");
  // Reset only once the shape is known: members left out keep their defaults, and an unknown shape
  // leaves the caller's recipe untouched. A later failure leaves it partly filled.
  out = PictureRecipe();
  out.shape = shape->shape;

  std::string error;
  for (const auto& [key, value] : j.items()) {
    const bool common = std::find(std::begin(kCommon), std::end(kCommon), key) != std::end(kCommon);
    const bool own = !key.empty() && std::find(shape->members.begin(), shape->members.end(), key) !=
                                         shape->members.end();
    // The shape was looked up before this loop because it decides which members are allowed:
    // "radius" is refused for a circle.
    if (!common && !own)
      return bad(field, problem, key, "not a member of a " + shapeName + " recipe");
    bool ok = true;
    if (key == "size") {
      glm::ivec2 size;
      ok = value.is_array() && value.size() == 2 && codec_detail::readInt32(value[0], size.x) &&
           codec_detail::readInt32(value[1], size.y) && size.x >= 1 && size.y >= 1 &&
           size.x <= kLargest && size.y <= kLargest;
      if (!ok)
        error = "expected [width, height] in whole pixels, 1 to 2048, got " +
                codec_detail::describe(value);
      else
        out.size = size;
    } else if (key == "color") {
      ok = readColor(value, out.color, error);
    } else if (key == "endColor") {
      Color c;
      ok = readColor(value, c, error);
      out.endColor = c;
    } else if (key == "outlineColor") {
      ok = readColor(value, out.outlineColor, error);
    } else if (key == "direction") {
      ok = value == "vertical" || value == "horizontal";
      if (!ok)
        error = "expected \"vertical\" or \"horizontal\", got " + codec_detail::describe(value);
      out.horizontal = value == "horizontal";
    } else if (key == "outline") {
      ok = readNumber(value, out.outline, 0.0f, kLargest, error);
    } else if (key == "radius") {
      ok = readNumber(value, out.radius, 0.0f, kLargest, error);
    } else if (key == "thickness") {
      ok = readNumber(value, out.thickness, 1.0f, kLargest, error);
    } else if (key == "points") {
      ok = codec_detail::readInt32(value, out.points) && out.points >= 3 && out.points <= 32;
      if (!ok) error = "expected a whole number from 3 to 32, got " + codec_detail::describe(value);
    } else if (key == "innerRadius") {
      ok = readNumber(value, out.innerRadius, 0.0f, 1.0f, error);
    }
    if (!ok) return bad(field, problem, key, error);
  }
  // Has to wait until the loop has seen every member.
  if (out.shape == PictureShape::Gradient && !out.endColor)
    return bad(field, problem, "endColor", "a gradient needs the colour it ends in");
  return true;
}

void drawPictureRecipe(const PictureRecipe& r, Picture& out) {
  out.resize(r.size.x, r.size.y);
  const Vec2 half = Vec2(r.size) * 0.5f;
  const StarCorners star(r.points, r.innerRadius);
  for (int y = 0; y < r.size.y; ++y)
    for (int x = 0; x < r.size.x; ++x) {
      // Pixel centres, from the picture's centre, y up (rows run bottom to top).
      const Vec2 p = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half;
      const float d = distanceAt(r, star, p);
      Color fill = r.color;
      if (r.endColor) {
        // The first and last rows (or columns) have the two colours exactly.
        const int along = r.horizontal ? x : r.size.y - 1 - y;
        const int length = (r.horizontal ? r.size.x : r.size.y) - 1;
        // A single row or column has length 0 and takes the first colour instead of dividing by
        // zero.
        fill = lerp(r.color, *r.endColor, length > 0 ? float(along) / float(length) : 0.0f);
      }
      // The outline lies inside the shape's edge. With an outline of 6, d = -3 gives pure outline
      // colour, -6 an even mix and -10 pure fill.
      if (r.outline > 0.0f)
        fill = lerp(r.outlineColor, fill, std::clamp(0.5f - (d + r.outline), 0.0f, 1.0f));
      // The edge fades over one pixel: full at d = -0.5, half at 0, nothing at 0.5.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      std::uint8_t* px = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(r.size.x) +
                                    static_cast<size_t>(x)) *
                                   4];
      px[0] = static_cast<std::uint8_t>(std::lround(clamp01(fill.r) * 255.0f));
      px[1] = static_cast<std::uint8_t>(std::lround(clamp01(fill.g) * 255.0f));
      px[2] = static_cast<std::uint8_t>(std::lround(clamp01(fill.b) * 255.0f));
      // Coverage scales alpha alone; the colour is not premultiplied, so edge pixels keep it at
      // full strength.
      px[3] = static_cast<std::uint8_t>(std::lround(clamp01(fill.a) * coverage * 255.0f));
    }
}

}  // namespace platform

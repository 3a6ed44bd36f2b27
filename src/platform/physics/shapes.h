#pragma once
// Volumes placed in the world, and the exact overlap tests between them. Touching counts as
// overlapping. `margin` widens a test: shapes no more than `margin` apart pass it too (the
// world's hysteresis keeps a pair alive that way).
#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace platform {

struct WorldSphere {
  Vec3 center{0.0f};
  float radius = 0.0f;
};

// An oriented box: unit, mutually perpendicular axes and the half size along each.
struct WorldBox {
  Vec3 center{0.0f};
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half{0.0f};
};

// The world-aligned span a shape covers across x and along z: the world sorts volumes along z
// and passes over pairs whose spans across x miss.
struct Reach {
  float minX, maxX, minZ, maxZ;
};

inline Reach reachOf(const WorldSphere& s) {
  return {s.center.x - s.radius, s.center.x + s.radius, s.center.z - s.radius,
          s.center.z + s.radius};
}
inline Reach reachOf(const WorldBox& b) {
  const float x = std::abs(b.axes[0].x) * b.half.x + std::abs(b.axes[1].x) * b.half.y +
                  std::abs(b.axes[2].x) * b.half.z;
  const float z = std::abs(b.axes[0].z) * b.half.x + std::abs(b.axes[1].z) * b.half.y +
                  std::abs(b.axes[2].z) * b.half.z;
  return {b.center.x - x, b.center.x + x, b.center.z - z, b.center.z + z};
}

// Placing a shape: where it is under a node's world pose, written into `out`, and what it covers.
// The reach comes from the values in hand: reading back what was just written, in other widths,
// stalls the processor for longer than the rest of placing a volume takes.

// A sphere: `center` in local units, `radius` scaled by the longest of the pose's axes.
inline Reach placeSphere(const Mat4& pose, const Vec3& center, float radius, WorldSphere& out) {
  // Written out by component: the vector forms cost more, for every sphere at every step.
  const glm::vec4 &x = pose[0], &y = pose[1], &z = pose[2], &w = pose[3];
  const float cx = x.x * center.x + y.x * center.y + z.x * center.z + w.x;
  const float cy = x.y * center.x + y.y * center.y + z.y * center.z + w.y;
  const float cz = x.z * center.x + y.z * center.y + z.z * center.z + w.z;
  const float longest =
      std::max({x.x * x.x + x.y * x.y + x.z * x.z, y.x * y.x + y.y * y.y + y.z * y.z,
                z.x * z.x + z.y * z.y + z.z * z.z});
  const float r = std::abs(radius) * std::sqrt(longest);
  out.center = Vec3(cx, cy, cz);
  out.radius = r;
  return {cx - r, cx + r, cz - r, cz + r};
}

// A box: `center` and `size` in local units, turned with the world rotation and scaled by the
// world scale; a negative size counts as its length.
inline Reach placeBox(const Mat4& pose, const Quat& rotation, const Vec3& scale, const Vec3& center,
                      const Vec3& size, WorldBox& out) {
  WorldBox box;
  box.center = Vec3(pose * glm::vec4(center, 1.0f));
  const glm::mat3 turn = glm::mat3_cast(rotation);
  box.axes[0] = turn[0];
  box.axes[1] = turn[1];
  box.axes[2] = turn[2];
  box.half = glm::abs(size * scale) * 0.5f;
  out = box;
  return reachOf(box);
}

// The smallest distance between a point and the box, squared (0 inside).
inline float distanceSquared(const Vec3& point, const WorldBox& box) {
  const Vec3 d = point - box.center;
  float sum = 0.0f;
  for (int k = 0; k < 3; ++k) {
    // Without a branch: whether a point is past a face is anyone's guess.
    const float outside = std::max(std::abs(glm::dot(d, box.axes[k])) - box.half[k], 0.0f);
    sum += outside * outside;
  }
  return sum;
}

inline bool overlaps(const WorldSphere& a, const WorldSphere& b, float margin = 0.0f) {
  const Vec3 d = b.center - a.center;
  const float reach = a.radius + b.radius + margin;
  return glm::dot(d, d) <= reach * reach;
}
inline bool overlaps(const WorldSphere& a, const WorldBox& b, float margin = 0.0f) {
  const float reach = a.radius + margin;
  return distanceSquared(a.center, b) <= reach * reach;
}
// Separating axes: the boxes' six face normals and the nine cross products of their edges. The
// boxes are apart by more than `margin` when the gap along one of them is wider than that.
bool overlaps(const WorldBox& a, const WorldBox& b, float margin = 0.0f);

}  // namespace platform

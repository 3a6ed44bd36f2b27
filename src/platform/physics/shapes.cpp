#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool overlaps(const WorldBox& a, const WorldBox& b, float margin) {
  // Nearly parallel edges make cross products close to zero; the small slack keeps rounding from
  // inventing a separating axis there.
  constexpr float kSlack = 1e-6f;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kSlack;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const Vec3& ha = a.half;
  const Vec3& hb = b.half;

  for (int i = 0; i < 3; ++i) {
    const float rb = hb.x * absR[i][0] + hb.y * absR[i][1] + hb.z * absR[i][2];
    if (std::abs(t[i]) > ha[i] + rb + margin) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha.x * absR[0][j] + ha.y * absR[1][j] + ha.z * absR[2][j];
    const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(along) > ra + hb[j] + margin) return false;
  }
  // a_i x b_j, in a's frame; its length is the sine between the two edges.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const float along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const float length = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
      if (std::abs(along) > ra + rb + margin * length) return false;
    }
  }
  return true;
}

}  // namespace platform

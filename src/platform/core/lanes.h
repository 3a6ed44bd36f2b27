#pragma once
// Four floats side by side, so a matrix's column is multiplied and added in one go where the
// machine can (elsewhere the compiler goes lane by lane). Each lane rounds as a float of its own
// would, so the products below are glm's to the bit, summed in glm's order.
#include <cstring>

#include "platform/core/math.h"

namespace platform::lanes {

using Lanes = float __attribute__((vector_size(16)));

inline Lanes of(const glm::vec4& v) {
  Lanes lanes;
  std::memcpy(&lanes, &v, sizeof lanes);
  return lanes;
}
inline glm::vec4 vec4Of(Lanes lanes) {
  glm::vec4 v;
  std::memcpy(&v, &lanes, sizeof v);
  return v;
}

// m * (p, 1), as glm sums it: (m0 x + m1 y) + (m2 z + m3 1).
inline glm::vec4 timesPoint(const Mat4& m, const Vec3& p) {
  return vec4Of((of(m[0]) * p.x + of(m[1]) * p.y) + (of(m[2]) * p.z + of(m[3]) * 1.0f));
}

// a * b, each column as glm sums it: ((a0 b.x + a1 b.y) + a2 b.z) + a3 b.w.
inline Mat4 times(const Mat4& a, const Mat4& b) {
  const Lanes a0 = of(a[0]), a1 = of(a[1]), a2 = of(a[2]), a3 = of(a[3]);
  Mat4 product;
  for (int c = 0; c < 4; ++c)
    product[c] = vec4Of(a0 * b[c].x + a1 * b[c].y + a2 * b[c].z + a3 * b[c].w);
  return product;
}

}  // namespace platform::lanes

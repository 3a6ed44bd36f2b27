#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace platform {

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Color lerp(const Color& a, const Color& b, float t) { return a + (b - a) * clamp01(t); }

float smoothStep(float a, float b, float t) {
  const float u = clamp01(t);
  return a + (b - a) * (u * u * (3.0f - 2.0f * u));
}

float Sinerp(float t) { return std::sin(t * kPi * 0.5f); }

Quat rotationLerp(const Quat& q0, const Quat& q1, float t) {
  Quat target = q1;
  if (glm::dot(q0, q1) < 0.0f) target = -q1;
  return glm::normalize(glm::slerp(q0, target, clamp01(t)));
}

float moveTowards(float p, float q, float d) {
  if (std::fabs(q - p) <= d) return q;
  return p + (q > p ? d : -d);
}

Vec3 moveTowards(const Vec3& p, const Vec3& q, float d) {
  const Vec3 delta = q - p;
  const float length = glm::length(delta);
  if (length <= d || length == 0.0f) return q;
  return p + delta / length * d;
}

Vec3 rotateTowards(const Vec3& v, const Vec3& w, float maxAngle, float maxLength) {
  const float lv = glm::length(v);
  const float lw = glm::length(w);
  if (lv == 0.0f || lw == 0.0f) return moveTowards(v, w, maxLength);
  const Vec3 from = v / lv;
  const Vec3 to = w / lw;
  const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
  const float length = moveTowards(lv, lw, maxLength);
  if (angle <= maxAngle) return to * length;
  Vec3 axis = glm::cross(from, to);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: turn about the part of "up" square to v, so a horizontal vector
    // turns round in the ground plane; a vertical one turns about x.
    axis = Vec3(0.0f, 1.0f, 0.0f) - from * from.y;
    if (glm::length(axis) < 1e-6f) axis = Vec3(1.0f, 0.0f, 0.0f) - from * from.x;
  }
  const Quat turn = glm::angleAxis(maxAngle, glm::normalize(axis));
  return glm::normalize(turn * from) * length;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }

Quat eulerDegrees(float x, float y, float z) {
  // qy * qx * qz multiplied out: the three half-angle turns about the axes, and no more; jitters
  // call this for every ball many times a second.
  const float hx = glm::radians(x) * 0.5f, hy = glm::radians(y) * 0.5f, hz = glm::radians(z) * 0.5f;
  const float cx = std::cos(hx), sx = std::sin(hx);
  const float cy = std::cos(hy), sy = std::sin(hy);
  const float cz = std::cos(hz), sz = std::sin(hz);
  return glm::normalize(Quat(cx * cy * cz + sx * sy * sz, sx * cy * cz + cx * sy * sz,
                             cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz));
}

Quat eulerDegrees(const Vec3& degrees) { return eulerDegrees(degrees.x, degrees.y, degrees.z); }

Vec3 toEulerDegrees(const Quat& q) {
  // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row 1, col 2) = -sin(x), row 1 is cos(x) * (sin z, cos z, .)
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  // atan2 rather than asin: asin loses half the digits near x = 90.
  const float x = std::atan2(sx, cx);
  // At the poles z and y turn about the same axis; give it all to y.
  const float z = cx > 1e-5f ? std::atan2(m[0][1], m[1][1]) : 0.0f;
  // Taking z back out leaves Ry * Rx, whose first column is (cos y, 0, -sin y). This stays
  // exact near the poles, where z itself is poorly conditioned.
  const float cz = std::cos(z), sz = std::sin(z);
  const float y = std::atan2(-(m[0][2] * cz - m[1][2] * sz), m[0][0] * cz - m[1][0] * sz);
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // a tiny negative angle rounds up to 360
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace platform

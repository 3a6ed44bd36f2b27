#pragma once
// Vectors, rotations, colours and the interpolation helpers the game is written against.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;   // stored (w, x, y, z) by glm; printed and authored as (x, y, z, w)
using Color = glm::vec4;  // r, g, b, a in 0..1
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTurn = 2.0f * kPi;  // a whole turn, in radians

float clamp01(float t);

float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);

// a + (b - a) * (3u^2 - 2u^3), u = clamp01(t)
float smoothStep(float a, float b, float t);

// sin(t * pi / 2): fast start, slowing to a stop at t = 1.
float Sinerp(float t);

// Spherical interpolation with t limited to 0..1, taking the short way round.
Quat rotationLerp(const Quat& q0, const Quat& q1, float t);

// p moved along the straight line to q by at most d; q itself when nearer than d.
float moveTowards(float p, float q, float d);
Vec3 moveTowards(const Vec3& p, const Vec3& q, float d);

// v turned towards w's direction by at most maxAngle radians, its length moved towards w's by at
// most maxLength.
Vec3 rotateTowards(const Vec3& v, const Vec3& w, float maxAngle, float maxLength);

float distance(const Vec3& a, const Vec3& b);

// Euler angles in degrees as authored in content: the rotation turns about z first, then about x,
// then about y (all about the fixed parent axes), so q = qy * qx * qz.
Quat eulerDegrees(const Vec3& degrees);
Quat eulerDegrees(float x, float y, float z);
// The inverse of eulerDegrees, each angle in [0, 360).
Vec3 toEulerDegrees(const Quat& q);

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace platform

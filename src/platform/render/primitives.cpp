#include "platform/render/primitives.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr float kSmallSphereBelowPixels = 16.0f;
constexpr float kMiddlingSphereBelowPixels = 40.0f;

// Vertices with their normals, and triangles turned to face the way their vertex normals point,
// so every shape below winds its fronts outwards by construction.
struct Builder {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  std::uint32_t vertex(const Vec3& position, const Vec3& normal) {
    vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 &pa = vertices[a].position, &pb = vertices[b].position, &pc = vertices[c].position;
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    if (glm::dot(face, face) < 1e-12f) return;  // where a ring closes to a point
    const Vec3 facing = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (glm::dot(face, facing) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  std::shared_ptr<Mesh> mesh() { return Mesh::fromVertices(std::move(vertices), indices); }
};

std::shared_ptr<Mesh> box() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = side;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vec3 c = n * 0.5f;
      b.quad(b.vertex(c - u - v, n), b.vertex(c + u - v, n), b.vertex(c + u + v, n),
             b.vertex(c - u + v, n));
    }
  return b.mesh();
}

// An icosahedron with each face split in four `splits` times, pushed out onto the sphere: even
// triangles and a round outline for few of them (20, 80, 320 triangles).
std::shared_ptr<Mesh> sphere(int splits) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  using Face = std::array<std::uint32_t, 3>;
  std::vector<Face> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
  for (int i = 0; i < splits; ++i) {
    middles.clear();
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
      const auto key = std::minmax(a, b);
      const auto it = middles.find(key);
      if (it != middles.end()) return it->second;
      points.push_back((points[a] + points[b]) * 0.5f);
      return middles[key] = static_cast<std::uint32_t>(points.size() - 1);
    };
    std::vector<Face> finer;
    for (const Face& f : faces) {
      const std::uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      finer.insert(finer.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
    }
    faces = std::move(finer);
  }
  Builder b;
  for (const Vec3& p : points) b.vertex(glm::normalize(p) * 0.5f, p);
  for (const Face& f : faces) b.triangle(f[0], f[1], f[2]);
  return b.mesh();
}

// A profile turned about the y axis. Each point is (radius, height) with its normal's
// (outward, up) parts; a point repeated with another normal makes a hard edge.
struct ProfilePoint {
  float radius, y, normalOut, normalUp;
};

std::shared_ptr<Mesh> lathe(const std::vector<ProfilePoint>& profile, int segments) {
  Builder b;
  const auto ring = [&](const ProfilePoint& p) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 out(std::cos(a), 0.0f, std::sin(a));
      b.vertex(out * p.radius + Vec3(0.0f, p.y, 0.0f),
               out * p.normalOut + Vec3(0.0f, p.normalUp, 0.0f));
    }
    return first;
  };
  std::uint32_t previous = ring(profile.front());
  for (std::size_t i = 1; i < profile.size(); ++i) {
    const std::uint32_t current = ring(profile[i]);
    for (int s = 0; s < segments; ++s) {
      const auto k = static_cast<std::uint32_t>(s);
      b.quad(previous + k, previous + k + 1, current + k + 1, current + k);
    }
    previous = current;
  }
  return b.mesh();
}

std::shared_ptr<Mesh> cylinder() {
  return lathe({{0.0f, 1.0f, 0, 1},
                {0.5f, 1.0f, 0, 1},
                {0.5f, 1.0f, 1, 0},
                {0.5f, -1.0f, 1, 0},
                {0.5f, -1.0f, 0, -1},
                {0.0f, -1.0f, 0, -1}},
               16);
}

std::shared_ptr<Mesh> cone() {
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float up = 0.5f, out = 1.0f;
  return lathe(
      {{0.0f, 0.5f, out, up}, {0.5f, -0.5f, out, up}, {0.5f, -0.5f, 0, -1}, {0.0f, -0.5f, 0, -1}},
      16);
}

std::shared_ptr<Mesh> capsule() {
  constexpr int kRings = 3;  // per half sphere
  std::vector<ProfilePoint> profile;
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r <= kRings; ++r) {
      // From the top pole down to the equator, then from the equator down to the bottom pole.
      const float latitude =
          0.5f * kPi *
          (half == 0 ? 1.0f - static_cast<float>(r) / kRings : -static_cast<float>(r) / kRings);
      const float c = std::cos(latitude), s = std::sin(latitude);
      profile.push_back({0.5f * c, 0.5f * s + (half == 0 ? 0.5f : -0.5f), c, s});
    }
  return lathe(profile, 12);
}

std::shared_ptr<Mesh> plane() {
  Builder b;
  const Vec3 n(0.0f, 1.0f, 0.0f);
  b.quad(b.vertex({-5, 0, -5}, n), b.vertex({5, 0, -5}, n), b.vertex({5, 0, 5}, n),
         b.vertex({-5, 0, 5}, n));
  return b.mesh();
}

std::shared_ptr<Mesh> quad() {
  Builder b;
  const Vec3 n(0.0f, 0.0f, -1.0f);
  b.quad(b.vertex({-0.5f, -0.5f, 0}, n), b.vertex({0.5f, -0.5f, 0}, n),
         b.vertex({0.5f, 0.5f, 0}, n), b.vertex({-0.5f, 0.5f, 0}, n));
  return b.mesh();
}

}  // namespace

const Mesh* primitiveMesh(PrimitiveShape shape) {
  static std::array<std::shared_ptr<const Mesh>, 8> built;
  auto& mesh = built.at(static_cast<std::size_t>(shape));
  if (!mesh) {
    switch (shape) {
      case PrimitiveShape::Box:
        mesh = box();
        break;
      case PrimitiveShape::Sphere: {
        // The fewer pixels a ball covers, the fewer triangles it needs to look round: a crowd
        // of small balls stays cheap, a ball close up stays smooth.
        static const std::shared_ptr<Mesh> small = sphere(0), middling = sphere(1);
        middling->setSimpler(small.get(), kSmallSphereBelowPixels);
        auto large = sphere(2);
        large->setSimpler(middling.get(), kMiddlingSphereBelowPixels);
        mesh = std::move(large);
        break;
      }
      case PrimitiveShape::Cylinder:
        mesh = cylinder();
        break;
      case PrimitiveShape::Cone:
        mesh = cone();
        break;
      case PrimitiveShape::Capsule:
        mesh = capsule();
        break;
      case PrimitiveShape::Plane:
        mesh = plane();
        break;
      case PrimitiveShape::Quad:
        mesh = quad();
        break;
      case PrimitiveShape::None:
        return nullptr;
    }
  }
  return mesh.get();
}

}  // namespace platform

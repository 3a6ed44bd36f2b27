/*
 * Sorts what the active renderers and lights hold into flat lists for one camera. build() sets the
 * view first, since the culling, detail and depth steps all read it, then groups each visible mesh
 * part under its mesh, part and material, and lays the groups' matrices end to end in one array
 * that batches address by first index and count. Shadow casters and receivers are collected on the
 * same walk and matched at the end. Batches hold plain pointers to meshes and materials, which
 * must outlive their use.
 */
#include "platform/render/draw_queue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"

namespace platform {

// A power of 2.2 stands in for the sRGB curve, so 0.5 becomes about 0.22. Negative channels are
// raised to 0 first, because a fractional power of a negative number is not a number. Alpha is
// dropped.
Vec3 linearColor(const Color& srgb) {
  return glm::pow(glm::max(Vec3(srgb), Vec3(0.0f)), Vec3(2.2f));
}

namespace {

constexpr float kShadowDarkness = 0.42f;
constexpr float kShadowFadeHeights = 4.0f;  // gone when the object is this many radii up
// Past this many kept-but-unused batch records, the record table starts over.
constexpr std::size_t kMostIdleBatches = 64;

// The six planes of the view volume (Gribb and Hartmann), each facing inwards.
std::array<glm::vec4, 6> frustumPlanes(const Mat4& m) {
  // glm stores columns, so the transpose makes t[i] the matrix's row i. Clip space keeps -w <= x
  // <= w, which gives w + x >= 0 and w - x >= 0, and likewise for y and z.
  const glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                     t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With unit normals a plane's value at a point is a distance in world units, which outside()
  // compares with a radius.
  for (glm::vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

// True only when the sphere lies wholly behind one plane. One near a corner of the view can pass
// without being visible, which costs a draw but loses nothing.
bool outside(const std::array<glm::vec4, 6>& planes, const Vec3& center, float radius) {
  for (const glm::vec4& p : planes)
    if (glm::dot(Vec3(p), center) + p.w < -radius) return true;
  return false;
}

const AmbientLight& defaultAmbient() {
  static const AmbientLight plain;
  return plain;
}

}  // namespace

std::size_t DrawQueue::KeyHash::operator()(const Key& k) const {
  const std::size_t a = std::hash<const void*>()(k.mesh);
  const std::size_t b = std::hash<const void*>()(k.material);
  return a ^ (b * 0x9e3779b97f4a7c15ull) ^ (static_cast<std::size_t>(k.part) << 7);
}

void DrawQueue::build(const Camera& camera, glm::ivec2 viewport) {
  view_ = camera.viewMatrix();
  projection_ = camera.projectionMatrix(static_cast<float>(viewport.x) /
                                        static_cast<float>(std::max(viewport.y, 1)));
  // How many pixels one world unit covers, one unit in front of the camera.
  const float pixelsPerUnit =
      static_cast<float>(viewport.y) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  cameraPosition_ = camera.node().position();
  const Vec3 forward = glm::normalize(camera.node().forward());
  const auto planes = frustumPlanes(projection_ * view_);

  // This must come before the clearing below: the matrices are still those of the last build, so
  // an empty list marks a record that build did not use. Erasing shifts the positions the index
  // holds, so the index is made again.
  if (gathered_.size() > kMostIdleBatches) {
    std::erase_if(gathered_, [](const Gathered& g) { return g.matrices.empty(); });
    gatheredIndex_.clear();
    for (std::size_t i = 0; i < gathered_.size(); ++i) gatheredIndex_[gathered_[i].key] = i;
  }
  // Clearing keeps each vector's capacity for the coming frame.
  for (Gathered& g : gathered_) {
    g.matrices.clear();
    g.depths.clear();
  }
  casters_.clear();
  receivers_.clear();

  for (const MeshRenderer* r : MeshRenderer::active()) {
    if (!r->enabled) continue;
    const Mesh* mesh = r->drawnMesh();
    if (!mesh || mesh->triangleCount() == 0) continue;
    const Mat4& toWorld = r->node().localToWorld();
    const Bounds world = r->worldBounds();
    // Noted before the view test, since an object out of sight can still shade ground in sight. A
    // caster is not a receiver, and the first material alone decides whether a surface counts as
    // solid ground.
    if (r->castsBlobShadow)
      casters_.push_back(world);
    else if (!r->material(0).blended())
      receivers_.push_back(world);
    const Vec3 center = world.center();
    if (outside(planes, center, glm::length(world.size()) * 0.5f)) continue;
    // Measured along the view direction, not straight to the eye. It can be negative for a large
    // object whose centre is behind the camera, and such an object keeps its full mesh below.
    const float depth = glm::dot(center - cameraPosition_, forward);
    const Mesh* drawn = mesh;
    if (mesh->simpler() && depth > 0.0f) {
      const Vec3 size = world.size();
      // With a 60 degree view 720 pixels high, pixelsPerUnit is 360 / tan(30°), about 624. An
      // object 2 units across at depth 10 then covers about 125 pixels, and simpler meshes are
      // taken while that is under their threshold.
      const float across = std::max({size.x, size.y, size.z}) * pixelsPerUnit / depth;
      while (drawn->simpler() && across < drawn->simplerBelowPixels()) drawn = drawn->simpler();
    }
    for (int part = 0; part < drawn->slotCount(); ++part) {
      if (drawn->parts()[static_cast<std::size_t>(part)].indexCount == 0) continue;
      const Key key{drawn, part, &r->material(part)};
      // A new key is given the position that the push_back below fills, so the two must stay
      // paired.
      auto [it, added] = gatheredIndex_.try_emplace(key, gathered_.size());
      if (added) gathered_.push_back({key, {}, {}});
      Gathered& g = gathered_[it->second];
      g.matrices.push_back(toWorld);
      g.depths.push_back(depth);
    }
  }

  // Solid batches in a steady order (by mesh, then material) to keep state changes few; blended
  // ones far to near, each batch's instances far to near too.
  opaque_.clear();
  blended_.clear();
  instances_.clear();
  for (Gathered& g : gathered_) {
    // Records without instances are passed over before their mesh or material pointer is followed.
    if (g.matrices.empty()) continue;
    DrawBatch batch{g.key.mesh,
                    g.key.part,
                    g.key.material,
                    static_cast<std::uint32_t>(instances_.size()),
                    static_cast<std::uint32_t>(g.matrices.size()),
                    *std::max_element(g.depths.begin(), g.depths.end())};
    if (g.key.material->blended()) {
      // Indices are sorted instead of whole matrices: depths 3, 9, 5 give the order 1, 2, 0.
      order_.resize(g.matrices.size());
      std::iota(order_.begin(), order_.end(), 0u);
      std::sort(order_.begin(), order_.end(),
                [&](std::uint32_t a, std::uint32_t b) { return g.depths[a] > g.depths[b]; });
      for (std::uint32_t i : order_) instances_.push_back(g.matrices[i]);
      blended_.push_back(batch);
    } else {
      instances_.insert(instances_.end(), g.matrices.begin(), g.matrices.end());
      opaque_.push_back(batch);
    }
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawBatch& a, const DrawBatch& b) {
    return a.mesh->id() != b.mesh->id() ? a.mesh->id() < b.mesh->id() : a.material < b.material;
  });
  // Farthest first, batches at one depth as gathered: a stable insertion, which (unlike
  // std::stable_sort) needs no buffer, over the few blended batches a frame has.
  const auto farther = [](const DrawBatch& a, const DrawBatch& b) { return a.depth > b.depth; };
  // Everything before `it` is already sorted, and the rotation drops the batch in ahead of the
  // first nearer one. Depths 4, 9, 6 become 9, 4, 6 and then 9, 6, 4.
  for (auto it = blended_.begin(); it != blended_.end(); ++it)
    std::rotate(std::upper_bound(blended_.begin(), it, *it, farther), it, std::next(it));

  gatherLights(camera);
  placeShadows();
}

void DrawQueue::gatherLights(const Camera& camera) {
  lights_ = FrameLights();
  const AmbientLight* ambient = AmbientLight::current();
  if (!ambient) ambient = &defaultAmbient();
  lights_.ambientSky = linearColor(ambient->skyColor) * ambient->intensity;
  lights_.ambientGround = linearColor(ambient->groundColor) * ambient->intensity;

  float strongest = 0.0f;
  nearLights_.clear();
  const Vec3 eye = camera.node().position();
  for (const Light* l : Light::active()) {
    if (!l->enabled || l->intensity <= 0.0f) continue;
    if (l->kind == LightKind::Directional) {
      const float strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
      // The strict comparison keeps the first of equally strong lights, and the single winner
      // becomes the key light.
      if (strength > strongest) {
        strongest = strength;
        lights_.keyDirection = glm::normalize(l->node().forward());
        lights_.keyColor = linearColor(l->color) * l->intensity;
      }
    } else if (l->range > 0.0f) {
      nearLights_.push_back({glm::distance(eye, l->node().position()), l});
    }
  }
  lights_.pointCount =
      std::min(static_cast<int>(nearLights_.size()), FrameLights::kMostPointLights);
  // Only the nearest pointCount entries need to be in order; the rest are not read.
  std::partial_sort(nearLights_.begin(), nearLights_.begin() + lights_.pointCount,
                    nearLights_.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < lights_.pointCount; ++i) {
    const Light& l = *nearLights_[static_cast<std::size_t>(i)].second;
    const auto at = static_cast<std::size_t>(i);
    lights_.pointPosition[at] = l.node().position();
    lights_.pointColor[at] = linearColor(l.color) * l.intensity;
    lights_.pointRange[at] = l.range;
  }
}

// Each round object's shadow falls straight down onto the highest solid top below it.
void DrawQueue::placeShadows() {
  shadows_.clear();
  for (const Bounds& c : casters_) {
    const Vec3 center = c.center(), size = c.size();
    const float radius = 0.5f * std::max(size.x, size.z);
    if (radius <= 0.0f) continue;
    // Minus infinity stands for no ground found, and the finite test below then skips the shadow.
    float ground = -std::numeric_limits<float>::infinity();
    for (const Bounds& r : receivers_)
      if (center.x >= r.min.x && center.x <= r.max.x && center.z >= r.min.z &&
          center.z <= r.max.z && r.max.y <= center.y)
        ground = std::max(ground, r.max.y);
    if (!std::isfinite(ground)) continue;
    const float height = std::max(c.min.y - ground, 0.0f);
    // With radius 0.5 and height 1, fade is 1 - 1 / (4 * 0.5) = 0.5. The disc then grows to 0.5 *
    // 1.5 = 0.75 and its strength drops to 0.21.
    const float fade = 1.0f - height / (kShadowFadeHeights * radius);
    if (fade <= 0.0f) continue;
    shadows_.push_back({Vec3(center.x, ground, center.z), radius * (1.25f + 0.5f * (1.0f - fade)),
                        kShadowDarkness * fade});
  }
}

}  // namespace platform

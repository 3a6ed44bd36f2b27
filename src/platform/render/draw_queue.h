#pragma once
// What one frame draws, gathered from the active renderers and lights for one camera, with no GL
// in it: batches of instances that share a mesh part and a material (each one instanced draw, so
// a thousand identical balls cost one call), the blob shadows under round things, and the lights.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace platform {

class Camera;
class Light;
struct Material;

// Authored colours are sRGB; light adds up in linear values.
Vec3 linearColor(const Color& srgb);

struct DrawBatch {
  const Mesh* mesh = nullptr;
  int part = 0;
  const Material* material = nullptr;
  std::uint32_t firstInstance = 0;  // into DrawQueue::instances()
  std::uint32_t instanceCount = 0;
  float depth = 0.0f;  // the farthest instance's distance in front of the camera
};

// A dark disc lying on the ground under a round object, fading as the object rises.
struct BlobShadow {
  Vec3 center;
  float radius = 0.0f;
  float strength = 0.0f;  // 0..1, the disc's darkness at its middle
};

struct FrameLights {
  static constexpr int kMostPointLights = 4;
  Vec3 keyDirection{0.0f, -1.0f, 0.0f};  // the way the key light travels
  Vec3 keyColor{0.0f};                   // linear, times intensity; black without a key light
  int pointCount = 0;
  std::array<Vec3, kMostPointLights> pointPosition{};
  std::array<Vec3, kMostPointLights> pointColor{};
  std::array<float, kMostPointLights> pointRange{};
  Vec3 ambientSky{0.0f};  // linear, times intensity
  Vec3 ambientGround{0.0f};
};

class DrawQueue {
 public:
  // For a viewport of this many pixels.
  void build(const Camera& camera, glm::ivec2 viewport);

  const Mat4& view() const { return view_; }
  const Mat4& projection() const { return projection_; }
  const Vec3& cameraPosition() const { return cameraPosition_; }
  const FrameLights& lights() const { return lights_; }
  const std::vector<DrawBatch>& opaque() const { return opaque_; }
  const std::vector<DrawBatch>& blended() const { return blended_; }  // far to near
  const std::vector<Mat4>& instances() const { return instances_; }
  const std::vector<BlobShadow>& shadows() const { return shadows_; }

 private:
  struct Key {
    const Mesh* mesh;
    int part;
    const Material* material;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // Kept from frame to frame so a steady scene allocates nothing.
  struct Gathered {
    Key key;
    std::vector<Mat4> matrices;
    std::vector<float> depths;
  };
  void gatherLights(const Camera& camera);
  void placeShadows();

  Mat4 view_{1.0f}, projection_{1.0f};
  Vec3 cameraPosition_{0.0f};
  FrameLights lights_;
  std::vector<Gathered> gathered_;
  std::unordered_map<Key, std::size_t, KeyHash> gatheredIndex_;
  std::vector<Bounds> casters_, receivers_;
  std::vector<std::pair<float, const Light*>> nearLights_;  // by distance from the camera
  std::vector<std::uint32_t> order_;
  std::vector<DrawBatch> opaque_, blended_;
  std::vector<Mat4> instances_;
  std::vector<BlobShadow> shadows_;
};

}  // namespace platform

#pragma once
// The camera: where the scene is seen from (its object's pose, looking along the object's +z),
// how wide (vertical field of view; the aspect follows the screen), and what lies behind
// everything (a colour or a sky gradient), with fog that thickens towards the far distance.
// Its conversions are plain math on that pose, so they work without a window too.
#include <array>

#include "platform/content/field_codec.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/render/active_list.h"
#include "platform/scene/component.h"

namespace platform {

enum class CameraBackground { Color, Sky };

template <>
struct EnumNames<CameraBackground> {
  static constexpr std::array<std::string_view, 2> names{"Color", "Sky"};
};

// What a camera shows, worked out once: for a pass that projects many points.
struct CameraView {
  Mat4 viewProjection{1.0f};
  Vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f};
  glm::ivec2 screen{0};

  // As Camera::worldToScreenPoint.
  Vec3 toScreen(const Vec3& world) const;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, in degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  CameraBackground background = CameraBackground::Color;
  Color backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
  Color skyTopColor{0.36f, 0.62f, 0.95f, 1.0f};     // straight up
  Color skyHorizonColor{0.80f, 0.91f, 1.0f, 1.0f};  // at the horizon and below
  bool fog = false;
  Color fogColor{0.80f, 0.91f, 1.0f, 1.0f};
  float fogStart = 30.0f;  // distances from the camera
  float fogEnd = 120.0f;

  static void describe(Schema<Camera>& s);
  void onActivate() override;
  void onDeactivate() override;
  ~Camera() override;

  // Screen width over height (screenSize()).
  float aspect() const;
  Mat4 viewMatrix() const;
  // Made again only when the field of view, the clip planes or the aspect change.
  const Mat4& projectionMatrix(float aspect) const;

  // To (x, y) in screen pixels, origin at the lower left, and z: the distance in front of the
  // camera in world units (negative behind it).
  Vec3 worldToScreenPoint(const Vec3& world) const;
  CameraView view() const;
  // The inverse: the point at that pixel, z world units in front of the camera.
  Vec3 screenToWorldPoint(const Vec3& pixelsAndDepth) const;

  // The camera the scene is drawn with: the first active one tagged MainCamera, else the first
  // active one; null without any.
  static Camera* main();

 private:
  friend class ActiveList<Camera>;
  // The view matrix of a camera at `p` facing `f` (right `r`, up `u`, all unit).
  static Mat4 viewMatrixOf(const Vec3& r, const Vec3& u, const Vec3& f, const Vec3& p);

  ActiveListPlace activePlace_;
  // The latest projection and what it was made from (field of view, aspect, near, far).
  mutable std::array<float, 4> projectionMadeFrom_{};
  mutable bool projectionMade_ = false;
  mutable Mat4 projection_{1.0f};
};

}  // namespace platform

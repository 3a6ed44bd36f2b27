/*
 * Keeps the active cameras in a list, picks the main one from it, and turns a camera's node pose,
 * lens settings and the screen size into matrices and conversions between world points and pixels.
 * view() gathers these into a CameraView, which then converts points without the camera;
 * worldToScreenPoint makes a new one at each call, so a kept view costs less for many points.
 * screenToWorldPoint needs no matrix and takes the same depth, along the forward axis, that
 * toScreen returns.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/lanes.h"
#include "platform/display/display.h"
#include "platform/render/active_list.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace platform {

namespace {
ActiveList<Camera>& activeCameras() {
  static ActiveList<Camera> list;
  return list;
}
}  // namespace

void Camera::describe(Schema<Camera>& s) {
  s.setting("fieldOfView", &Camera::fieldOfView);
  s.setting("nearClip", &Camera::nearClip);
  s.setting("farClip", &Camera::farClip);
  s.setting("background", &Camera::background);
  s.setting("backgroundColor", &Camera::backgroundColor);
  s.setting("skyTopColor", &Camera::skyTopColor);
  s.setting("skyHorizonColor", &Camera::skyHorizonColor);
  s.setting("fog", &Camera::fog);
  s.setting("fogColor", &Camera::fogColor);
  s.setting("fogStart", &Camera::fogStart);
  s.setting("fogEnd", &Camera::fogEnd);
}

void Camera::onActivate() { activeCameras().add(this); }
void Camera::onDeactivate() { activeCameras().remove(this); }
// After onDeactivate this does nothing, since the list ignores an item that is not in it.
Camera::~Camera() { activeCameras().remove(this); }

// Null when no camera is active. A tagged camera beats an untagged one, and the lower sequence
// decides between equals, because the list keeps no order: untagged 3, tagged 9 and tagged 5 give
// 5.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : activeCameras().items()) {
    const bool tagged = c->object().compareTag("MainCamera");
    const bool bestTagged = best && best->object().compareTag("MainCamera");
    if (!best || (tagged && !bestTagged) ||
        (tagged == bestTagged && c->sequence() < best->sequence()))
      best = c;
  }
  return best;
}

float Camera::aspect() const {
  const glm::ivec2 size = screenSize();
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

// The camera's right, up and forward become view x, y and -z (GL's camera looks down -z).
Mat4 Camera::viewMatrix() const {
  const Node& n = node();
  return viewMatrixOf(glm::normalize(n.right()), glm::normalize(n.up()),
                      glm::normalize(n.forward()), n.position());
}

Mat4 Camera::viewMatrixOf(const Vec3& r, const Vec3& u, const Vec3& f, const Vec3& p) {
  Mat4 v(1.0f);
  for (int i = 0; i < 3; ++i) {
    v[i][0] = r[i];
    v[i][1] = u[i];
    v[i][2] = -f[i];
  }
  // Moves the camera's position to the origin; the forward term is positive because its row is
  // already negated.
  v[3][0] = -glm::dot(r, p);
  v[3][1] = -glm::dot(u, p);
  v[3][2] = glm::dot(f, p);
  return v;
}

// The result refers to the one kept matrix, so a later call with another aspect ratio or changed
// lens settings overwrites it.
const Mat4& Camera::projectionMatrix(float aspectRatio) const {
  const std::array<float, 4> from{fieldOfView, aspectRatio, nearClip, farClip};
  // Bit for bit: a field of view of -0 makes another matrix than +0.
  if (projectionMade_ && std::memcmp(&from, &projectionMadeFrom_, sizeof from) == 0)
    return projection_;
  projection_ = glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClip, farClip);
  projectionMadeFrom_ = from;
  projectionMade_ = true;
  return projection_;
}

CameraView Camera::view() const {
  CameraView v;
  v.screen = screenSize();
  // The facing and the place once, for the view matrix and the view alike.
  const Node& n = node();
  v.position = n.position();
  v.forward = glm::normalize(n.forward());
  v.viewProjection = lanes::times(
      projectionMatrix(aspect()),
      viewMatrixOf(glm::normalize(n.right()), glm::normalize(n.up()), v.forward, v.position));
  return v;
}

Vec3 CameraView::toScreen(const Vec3& world) const {
  const glm::vec4 clip = lanes::timesPoint(viewProjection, world);
  const float depth = glm::dot(world - position, forward);
  // On the camera's own plane w is 0 and there is nothing to divide by. Behind the camera the
  // depth is negative and x and y come out mirrored, so check the depth before using them.
  if (clip.w == 0.0f) return {0.0f, 0.0f, depth};
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screen.x),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(screen.y), depth};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return view().toScreen(world); }

Vec3 Camera::screenToWorldPoint(const Vec3& pixelsAndDepth) const {
  const glm::ivec2 size = screenSize();
  const Vec2 ndc(pixelsAndDepth.x / static_cast<float>(size.x) * 2.0f - 1.0f,
                 pixelsAndDepth.y / static_cast<float>(size.y) * 2.0f - 1.0f);
  // At depth 10 and a 60 degree field of view, the top edge of the screen lies about 5.77 above
  // the centre.
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float depth = pixelsAndDepth.z;
  const Node& n = node();
  return n.position() + glm::normalize(n.right()) * (ndc.x * tanHalf * aspect() * depth) +
         glm::normalize(n.up()) * (ndc.y * tanHalf * depth) + glm::normalize(n.forward()) * depth;
}

}  // namespace platform

#include "platform/scene/node.h"

#include <algorithm>

#include "platform/core/lanes.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace platform {

void Node::markDirty() {
  if (dirty_) return;
  dirty_ = true;
  // Children all dirty already (a crowd's slots that nobody asked where they are) are not
  // visited again each time their parent moves.
  if (!childMayBeClean_) return;
  childMayBeClean_ = false;
  for (Node* c : children_) c->markDirty();
}

void Node::refresh() const {
  if (!dirty_) return;
  // A node that only moves its parent's frame along (no turn, no scale: slots, holders) takes the
  // parent's pose with its position added.
  if (parent_ && localRotation() == kIdentity && localScale_ == Vec3(1.0f)) {
    parent_->refresh();
    const Mat4& p = parent_->localToWorld_;
    localToWorld_ = p;
    localToWorld_[3] =
        lanes::vec4Of(lanes::of(p[0]) * localPosition_.x + lanes::of(p[1]) * localPosition_.y +
                      lanes::of(p[2]) * localPosition_.z + lanes::of(p[3]));
    turnStale_ = true;
    dirty_ = false;
    parent_->childMayBeClean_ = true;
    ++poseVersion_;
    return;
  }
  // T * R * S written out: the rotation's columns scaled, the translation in the last column.
  const glm::mat3& turn = localTurn();
  const Mat4 local(glm::vec4(turn[0], 0.0f), glm::vec4(turn[1], 0.0f), glm::vec4(turn[2], 0.0f),
                   glm::vec4(localPosition_, 1.0f));
  if (parent_) {
    parent_->refresh();
    // Both are affine: the bottom rows are (0, 0, 0, 1), so only the upper three rows multiply.
    // The zero is added all the same: it turns a -0 into +0 as it always did.
    const Mat4& p = parent_->localToWorld_;
    const lanes::Lanes p0 = lanes::of(p[0]), p1 = lanes::of(p[1]), p2 = lanes::of(p[2]);
    for (int c = 0; c < 4; ++c)
      localToWorld_[c] = lanes::vec4Of(p0 * local[c].x + p1 * local[c].y + p2 * local[c].z +
                                       (c == 3 ? lanes::of(p[3]) : lanes::Lanes{}));
  } else {
    localToWorld_ = local;
  }
  turnStale_ = true;
  dirty_ = false;
  if (parent_) parent_->childMayBeClean_ = true;
  ++poseVersion_;
}

const glm::mat3& Node::localTurn() const {
  if (turnDirty_) {
    const glm::mat3 r = glm::mat3_cast(localRotation());
    localTurn_ = glm::mat3(r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z);
    turnDirty_ = false;
  }
  return localTurn_;
}

void Node::watch(bool turns) const {
  if (turns)
    watch_ = Watch::Turns;
  else if (watch_ == Watch::None)
    watch_ = Watch::Shift;
}

void Node::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  shifted();
  markDirty();
}
void Node::takeTurn() const {
  localRotation_ = glm::normalize(eulerDegrees(pendingDegrees_));
  turnPending_ = false;
}

void Node::setLocalEulerAngles(const Vec3& degrees) {
  pendingDegrees_ = degrees;
  turnPending_ = true;
  turnDirty_ = true;
  turned();
  markDirty();
}

void Node::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  turnPending_ = false;
  turnDirty_ = true;
  turned();
  markDirty();
}
void Node::setLocalScale(const Vec3& s) {
  localScale_ = s;
  turnDirty_ = true;
  shifted();
  markDirty();
}

Vec3 Node::position() const {
  refresh();
  return Vec3(localToWorld_[3]);
}
// The world rotation and scale, made when first asked for after the pose changed: most nodes
// that move each frame (a crowd carried along) are asked only where they are.
void Node::refreshTurn() const {
  refresh();
  if (!turnStale_) return;
  if (!parent_) {
    worldRotation_ = localRotation();
    worldScale_ = localScale_;
  } else if (localRotation() == kIdentity && localScale_ == Vec3(1.0f)) {
    worldRotation_ = parent_->rotation();
    worldScale_ = parent_->worldScale();
  } else {
    // Unit times unit: the product stays unit to rounding, and is made anew at every change.
    worldRotation_ = parent_->rotation() * localRotation();
    worldScale_ = parent_->worldScale() * localScale_;
  }
  turnStale_ = false;
}

Quat Node::rotation() const {
  refreshTurn();
  return worldRotation_;
}
Vec3 Node::worldScale() const {
  refreshTurn();
  return worldScale_;
}
const Mat4& Node::localToWorld() const {
  refresh();
  return localToWorld_;
}
Mat4 Node::worldToLocal() const { return glm::inverse(localToWorld()); }

void Node::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}
void Node::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Node::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Node::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Node::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Node::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Node::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * glm::vec4(local, 1.0f));
}
Vec3 Node::toParentFrame(const Vec3& local) const {
  // The node's own origin, and a node that only moves its parent's frame along, need no turn.
  if (local == Vec3(0.0f)) return localPosition_;
  if (localRotation() == kIdentity && localScale_ == Vec3(1.0f)) return localPosition_ + local;
  return localPosition_ + localTurn() * local;
}
Vec3 Node::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

Node* Node::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Node::siblingIndex() const {
  const std::vector<Node*>& siblings = parent_ ? parent_->children_ : object_.scene().rootNodes();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Node::setSiblingIndex(int index) {
  std::vector<Node*>& siblings = parent_ ? parent_->children_ : object_.scene().rootNodes();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  const auto clamped =
      std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
  Scene::shapeChanged();
}

bool Node::isChildOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

void Node::setParent(Node* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->isChildOf(*this))) return;  // no cycles
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScaleBefore = worldScale();

  std::vector<Node*>& oldSiblings = parent_ ? parent_->children_ : object_.scene().rootNodes();
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
  parent_ = newParent;
  (parent_ ? parent_->children_ : object_.scene().rootNodes()).push_back(this);
  ++hierarchyChanges_;
  shifted();
  dirty_ = false;  // force the whole subtree to be re-marked
  childMayBeClean_ = true;
  markDirty();

  if (keepWorldPose) {
    if (parent_) {
      const Vec3 ps = parent_->worldScale();
      localScale_ = Vec3(ps.x != 0 ? worldScaleBefore.x / ps.x : 0.0f,
                         ps.y != 0 ? worldScaleBefore.y / ps.y : 0.0f,
                         ps.z != 0 ? worldScaleBefore.z / ps.z : 0.0f);
    } else {
      localScale_ = worldScaleBefore;
    }
    turnDirty_ = true;
    setRotation(worldRotation);
    setPosition(worldPosition);
  }
  object_.scene().hierarchyChanged(object_);
}

}  // namespace platform

#pragma once
// The node of a scene object: its pose relative to its parent and its place among siblings.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Object;

class Node {
 public:
  explicit Node(Object& owner) : object_(owner) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Object& object() const { return object_; }

  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const {
    if (turnPending_) takeTurn();
    return localRotation_;
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return toEulerDegrees(localRotation()); }
  // The rotation is made from the angles when first asked for: a crowd's balls turn every few
  // frames, and headless nobody asks how.
  void setLocalEulerAngles(const Vec3& degrees);

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  // The product of the scales up the chain (exact without rotated non-uniform scales).
  Vec3 worldScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  // Moves on whenever the world pose is worked out anew: while it stays, the pose is as it was.
  std::uint32_t poseVersion() const {
    if (dirty_) refresh();  // asked of every still volume and label at every step: no call then
    return poseVersion_;
  }
  // Move on whenever the local pose or the parent changes; the shift version stays when only
  // the rotation turns (a point at the node's origin stays where it was).
  std::uint32_t localVersion() const { return localVersion_; }
  std::uint32_t shiftVersion() const { return shiftVersion_; }

  // A watched node is one whose local pose someone keeps without asking again each frame (a
  // volume group keeps its members' and the nodes between them and the group). Whatever of a
  // watched node is watched moves watchedVersion(), so the keeper sees at one glance that none of
  // them changed: its shift version, with `turns` any local change, and its object's activity
  // and layer. A watch only ever widens.
  void watch(bool turns) const;
  static std::uint64_t watchedVersion() { return watchedChanges_; }
  // Moves whenever a node is put under another parent, or made under one.
  static std::uint64_t hierarchyVersion() { return hierarchyChanges_; }

  Vec3 forward() const;  // +z of the node in world space
  Vec3 right() const;    // +x
  Vec3 up() const;       // +y
  Vec3 transformPoint(const Vec3& local) const;
  // Where a point of this node's own frame lies in its parent's: the local pose alone, so a
  // node below a moving parent answers without working out its world pose.
  Vec3 toParentFrame(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

  // Hierarchy.
  Node* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int index) const;
  const std::vector<Node*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // Moves this node under `parent` (nullptr: a root). With keepWorldPose the world pose stays and
  // the local pose is recomputed; without it the local pose stays.
  void setParent(Node* parent, bool keepWorldPose = true);
  bool isChildOf(const Node& ancestor) const;

 private:
  friend class Scene;
  friend class Object;
  enum class Watch : std::uint8_t { None, Shift, Turns };
  // The local pose moved (and the shift version with it), or only turned.
  void shifted() {
    ++localVersion_;
    ++shiftVersion_;
    if (watch_ != Watch::None) ++watchedChanges_;
  }
  void turned() {
    ++localVersion_;
    if (watch_ == Watch::Turns) ++watchedChanges_;
  }
  // Its object's activity or layer changed.
  void objectChanged() const {
    if (watch_ != Watch::None) ++watchedChanges_;
  }
  void markDirty();
  void refresh() const;
  void refreshTurn() const;
  void takeTurn() const;
  const glm::mat3& localTurn() const;

  Object& object_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;

  Vec3 localPosition_{0.0f};
  mutable Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool turnPending_ = false;  // the rotation waits to be made from these angles
  Vec3 pendingDegrees_{0.0f};
  Vec3 localScale_{1.0f};
  std::uint32_t localVersion_ = 0;
  std::uint32_t shiftVersion_ = 0;
  mutable Watch watch_ = Watch::None;
  static inline std::uint64_t watchedChanges_ = 0;
  static inline std::uint64_t hierarchyChanges_ = 0;

  // The local rotation's columns scaled, made again only when the rotation or scale changes:
  // a node moved along by its parent reuses it.
  mutable glm::mat3 localTurn_{1.0f};
  mutable bool turnDirty_ = true;

  // World pose cache; a dirty node's descendants are always dirty too.
  mutable bool dirty_ = true;
  // Some child was refreshed since this node last marked its children: false, all are dirty.
  mutable bool childMayBeClean_ = false;
  mutable std::uint32_t poseVersion_ = 0;
  mutable Mat4 localToWorld_{1.0f};
  mutable bool turnStale_ = false;  // worldRotation_ and worldScale_ wait to be made again
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
};

}  // namespace platform

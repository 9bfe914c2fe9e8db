#pragma once
// Placement of a scene object relative to its parent. World values are derived from the
// parent chain on demand and kept until this object or an ancestor moves, so reading them
// again costs nothing and gives the same bits as computing them afresh.
#include <cstdint>

#include "engine/core/math.h"

namespace hauler {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  Vec3 position() const { return (kept_ & kPosition) ? worldPosition_ : computeWorldPosition(); }
  void setPosition(const Vec3& p);
  Quat rotation() const { return worldRotation(); }
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vec3 lossyScale() const;
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Mat4 localMatrix() const;
  Mat4 localToWorldMatrix() const { return worldMatrix(); }
  Mat4 worldToLocalMatrix() const { return inverseWorldMatrix(); }
  Vec3 transformPoint(const Vec3& p) const { return Vec3(worldMatrix() * Vec4(p, 1.0f)); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(inverseWorldMatrix() * Vec4(p, 1.0f)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  /// Moves by `delta`, given in world axes or in this object's own axes.
  void translate(const Vec3& delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees about world or own axes.
  void rotate(const Vec3& degrees, Space space = Space::Self);
  /// Turns so that forward points at `target` (world position).
  void lookAt(const Vec3& target, const Vec3& up = kUp);
  void lookAt(const Transform& target, const Vec3& up = kUp) { lookAt(target.position(), up); }

  /// Grows whenever this object's or any ancestor's placement changes; the physics layer
  /// compares it with the value it saw last to notice that game code moved a body.
  std::uint64_t worldStamp() const { return (kept_ & kStamp) ? worldStamp_ : computeWorldStamp(); }
  std::uint64_t localStamp() const { return stamp_; }

 private:
  friend class GameObject;
  friend class Engine;
  // World values kept from their last computation. Each is made from values its parent keeps
  // (or from none, at the top), so an object that keeps nothing has descendants that keep
  // nothing either, and forgetting can stop there.
  enum Kept : std::uint8_t {
    kMatrix = 1,  // the matrix to world; its inverse, when kept, goes with it
    kInverse = 2,
    kRotation = 4,
    kStamp = 8,
    kPosition = 16,
  };
  void touch();
  /// Forgets the kept world values of this object and of every descendant.
  void forgetWorld();
  const Mat4& worldMatrix() const { return (kept_ & kMatrix) ? world_ : computeWorldMatrix(); }
  const Mat4& inverseWorldMatrix() const { return (kept_ & kInverse) ? inverseWorld_ : computeInverseWorldMatrix(); }
  const Quat& worldRotation() const { return (kept_ & kRotation) ? worldRotation_ : computeWorldRotation(); }
  const Mat4& computeWorldMatrix() const;
  const Mat4& computeInverseWorldMatrix() const;
  const Quat& computeWorldRotation() const;
  std::uint64_t computeWorldStamp() const;
  Vec3 computeWorldPosition() const;
  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t stamp_ = 0;
  mutable std::uint8_t kept_ = 0;
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable std::uint64_t worldStamp_ = 0;
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverseWorld_{1.0f};
};

}  // namespace hauler

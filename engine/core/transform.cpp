#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace hauler {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::touch() {
  ++stamp_;
  if (!owner_.moveNoted_) owner_.engine().noteMoved(owner_);
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  touch();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touch();
}

Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m = m * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& pos) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  const Transform* p = parent();
  setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& pos, const Quat& q) {
  setPosition(pos);
  setRotation(q);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& pt) const { return Vec3(localToWorldMatrix() * Vec4(pt, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& pt) const { return Vec3(worldToLocalMatrix() * Vec4(pt, 1.0f)); }

void Transform::translate(const Vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& degrees, Space space) {
  const Quat r = quatFromEuler(degrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) { setRotation(lookRotation(target - position(), up)); }

std::uint64_t Transform::worldStamp() const {
  const Transform* p = parent();
  return p ? p->worldStamp() + stamp_ : stamp_;
}

}  // namespace hauler

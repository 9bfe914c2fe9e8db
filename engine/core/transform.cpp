/*
 * Stores placement as local values and derives world values through the parent chain when asked.
 * Local setters end in touch(), which raises the stamp, drops kept world values down the tree and
 * notes the move with the engine. World setters convert their input into the parent's space and
 * then store it as local values.
 */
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
  forgetWorld();
  if (!owner_.moveNoted_) owner_.engine().noteMoved(owner_);
}

// The early return relies on every compute function that keeps a value reading it through the
// parent's keeping accessor. One that bypassed the parent's cache could leave a stale child below
// an empty parent.
void Transform::forgetWorld() {
  if (kept_ == 0) return;
  kept_ = 0;
  for (const auto& child : owner_.children_) child->transform_.forgetWorld();
}

const Mat4& Transform::computeWorldMatrix() const {
  const Transform* p = parent();
  world_ = p ? p->worldMatrix() * localMatrix() : localMatrix();
  kept_ |= kMatrix;
  return world_;
}

// Going through worldMatrix() also keeps the matrix, so kInverse is not set without kMatrix.
const Mat4& Transform::computeInverseWorldMatrix() const {
  inverseWorld_ = glm::inverse(worldMatrix());
  kept_ |= kInverse;
  return inverseWorld_;
}

const Quat& Transform::computeWorldRotation() const {
  const Transform* p = parent();
  worldRotation_ = p ? p->worldRotation() * localRotation_ : localRotation_;
  kept_ |= kRotation;
  return worldRotation_;
}

std::uint64_t Transform::computeWorldStamp() const {
  const Transform* p = parent();
  // With a parent sum of 5 and an own stamp of 2 this gives 7; one move of the parent makes it 8.
  worldStamp_ = p ? p->worldStamp() + stamp_ : stamp_;
  kept_ |= kStamp;
  return worldStamp_;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(const Quat& q) {
  // Normalising stops repeated rotation products from drifting away from unit length.
  localRotation_ = glm::normalize(q);
  touch();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touch();
}

// Scale applies first, then rotation, then translation: with position (10,0,0), no rotation and
// scale 2, the point (1,0,0) lands at (12,0,0).
Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m = m * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Vec3 Transform::computeWorldPosition() const {
  const Transform* p = parent();
  worldPosition_ = p ? p->transformPoint(localPosition_) : localPosition_;
  kept_ |= kPosition;
  return worldPosition_;
}

// Under an unrotated parent at (10,0,0) with scale 2, world (16,0,0) is stored as local (3,0,0).
// The parent's matrix must be invertible, so none of its scales may be 0.
void Transform::setPosition(const Vec3& pos) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

void Transform::setRotation(const Quat& q) {
  const Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(p ? glm::inverse(p->worldRotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& pos, const Quat& q) {
  // The same values setPosition and then setRotation give, with one change noted.
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(pos) : pos;
  localRotation_ = glm::normalize(p ? glm::inverse(p->worldRotation()) * q : q);
  touch();
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::translate(const Vec3& delta, Space space) {
  // A Self delta is rotated but not scaled: (1,0,0) moves one world unit even at scale 2.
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

}  // namespace hauler

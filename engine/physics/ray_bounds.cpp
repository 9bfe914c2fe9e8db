#include "engine/physics/ray_bounds.h"

#include <algorithm>
#include <cmath>

namespace hauler {

namespace {

// The exact ray test against a convex shape counts a ray passing within 0.01 of it as a hit;
// ten times that keeps every skipped object one the exact test would have missed.
constexpr btScalar kPad = 0.1;

}  // namespace

bool segmentNearsShape(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape) return true;
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 pad(kPad, kPad, kPad);
  lo -= pad;
  hi += pad;
  const btTransform& pose = object.getWorldTransform();
  const btVector3 a = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - a;
  btScalar enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    btScalar t0 = (lo[i] - a[i]) / d[i];
    btScalar t1 = (hi[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace hauler

/*
 * Tests segments against Bullet collision objects in two stages: a clip against padded bounds in
 * the object's own frame drops what the segment passes clear of, then an exact test reports the
 * hit. A ray either walks the broadphase itself, with OneRay testing objects as they are met, or
 * is replayed over a short list gathered for several segments at once. Both ways end in
 * rayTestObject, which picks the exact test by shape type and measures new hits against the
 * callback's closest fraction.
 */
#include "engine/physics/ray_bounds.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/mesh_ray_index.h"

namespace hauler {

namespace {

// The exact ray test against a convex shape counts a ray passing within 0.01 of it as a hit;
// ten times that keeps every skipped object one the exact test would have missed.
constexpr btScalar kPad = 0.1;

// An empty compound passes too and then reports no hit; a compound nested in another fails, as it
// is not itself a box.
bool onlyBoxes(const btCompoundShape& compound) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  return true;
}

void reportBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose, const btVector3& from,
               const btVector3& to, btCollisionWorld::LocalShapeInfo* part,
               btCollisionWorld::RayResultCallback& result) {
  btScalar fraction = 1;
  btVector3 normal;
  if (!segmentEntersBox(box.getHalfExtentsWithMargin(), pose, from, to, fraction, normal) ||
      !(fraction < result.m_closestHitFraction))
    return;
  btCollisionWorld::LocalRayResult hit(&object, part, normal, fraction);
  // True marks the normal as already in world space, so the callback does not rotate it again.
  result.addSingleResult(hit, true);
}

struct OneRay : btBroadphaseRayCallback {
  OneRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge inverse in place of a division by zero.
      // From the origin to (0, 0, -5), the inverses are (huge, huge, -1), the signs (0, 0, 1) and
      // m_lambda_max is 5.
      m_rayDirectionInverse[i] = dir[i] == 0.0 ? BT_LARGE_FLOAT : 1.0 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == 0) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (result_.needsCollision(obj->getBroadphaseHandle()) && segmentNearsShape(*obj, from_, to_))
      rayTestObject(*obj, from_, to_, result_);
    return true;
  }
  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

bool clipSegmentToBox(const btVector3& a, const btVector3& d, const btVector3& lo, const btVector3& hi, bool closed,
                      btScalar& enter, btScalar& leave, int& enterAxis) {
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, the segment is either between them all the way or never, so
    // the axis narrows nothing and the division is avoided.
    if (std::abs(d[i]) < 1e-12) {
      const bool outside = closed ? (a[i] < lo[i] || a[i] > hi[i]) : (a[i] <= lo[i] || a[i] >= hi[i]);
      if (outside) return false;
      continue;
    }
    const btScalar t0 = (lo[i] - a[i]) / d[i];
    const btScalar t1 = (hi[i] - a[i]) / d[i];
    const btScalar near = std::min(t0, t1);
    // Starting at x = -3 with d.x = 4 and faces at -1 and 1, t runs from 0.5 to 1, so enter
    // becomes 0.5 by axis 0. On a tie at an edge the lower axis is kept.
    if (near > enter) {
      enter = near;
      enterAxis = i;
    }
    leave = std::min(leave, std::max(t0, t1));
    if (closed ? enter > leave : enter >= leave) return false;
  }
  return true;
}

// Taken at the identity pose, the bounds stay valid while the object moves; nears applies the
// current pose. Without a shape, lo and hi stay unset and must not be read.
ShapeBounds::ShapeBounds(const btCollisionObject& object) : any(true) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape) return;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 pad(kPad, kPad, kPad);
  lo -= pad;
  hi += pad;
  any = false;
}

bool ShapeBounds::nears(const btCollisionObject& object, const btVector3& from, const btVector3& to) const {
  if (any) return true;
  const btTransform& pose = object.getWorldTransform();
  const btVector3 a = pose.invXform(from);
  btScalar enter = 0, leave = 1;
  int axis = -1;
  return clipSegmentToBox(a, pose.invXform(to) - a, lo, hi, true, enter, leave, axis);
}

bool segmentNearsShape(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
  return ShapeBounds(object).nears(object, from, to);
}

// Writes fraction and normal only when it returns true. Rigid transforms keep ratios of length, so
// the fraction found in the box's frame holds in the world.
bool segmentEntersBox(const btVector3& halfExtents, const btTransform& pose, const btVector3& from, const btVector3& to,
                      btScalar& fraction, btVector3& normal) {
  const btVector3 a = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - a;
  btScalar enter = 0, leave = 1;
  int enterAxis = -1;
  if (!clipSegmentToBox(a, d, -halfExtents, halfExtents, false, enter, leave, enterAxis)) return false;
  // No face crossed after the start: the segment starts inside (or on) the box.
  if (enterAxis < 0) return false;
  btVector3 local(0, 0, 0);
  // The outward normal opposes the travel: moving towards +x, the segment enters by the low x
  // face, whose normal is -x.
  local[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

void rayTestObject(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    reportBox(object, *static_cast<const btBoxShape*>(shape), pose, from, to, nullptr, result);
    return;
  }
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& compound = *static_cast<const btCompoundShape*>(shape);
    if (onlyBoxes(compound)) {
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // The child's index travels in the triangle index field, with -1 as the shape part, as
        // Bullet does for compounds. The struct lives only for this call, so a callback must copy
        // what it needs.
        btCollisionWorld::LocalShapeInfo part{-1, i};
        reportBox(object, *static_cast<const btBoxShape*>(compound.getChildShape(i)),
                  pose * compound.getChildTransform(i), from, to, &part, result);
      }
      return;
    }
  }
  // A mesh shape's user pointer, when set, must be a MeshRayIndex. If its rayTest returns false,
  // Bullet's own test below takes over.
  if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && shape->getUserPointer() &&
      static_cast<const MeshRayIndex*>(shape->getUserPointer())->rayTest(object, pose, from, to, result))
    return;
  btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
  fromPose.setOrigin(from);
  toPose.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object),
                                  const_cast<btCollisionShape*>(shape), pose, result);
}

void rayTestBroadphase(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& result) {
  OneRay walk(from, to, result);
  broadphase.rayTest(from, to, walk);
}

void NearSegments::keep(const btCollisionObject& object, std::span<const Segment> segments) {
  const ShapeBounds bounds(object);
  for (const Segment& s : segments) {
    if (!bounds.nears(object, s.from, s.to)) continue;
    // The return after the first near segment keeps an object from being listed twice. A full list
    // is no overflow: only a 33rd near object sets the flag.
    if (count_ == kMax) {
      overflow_ = true;
    } else {
      near_[count_] = &object;
      bounds_[count_++] = bounds;
    }
    return;
  }
}

void NearSegments::replay(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                          btCollisionWorld::RayResultCallback& result) const {
  if (overflow_) {
    rayTestBroadphase(broadphase, from, to, result);
    return;
  }
  // The list holds only what neared the gathered segments, so the ray must be one of those, and
  // the objects must still exist.
  for (std::size_t c = 0; c < count_ && result.m_closestHitFraction > 0; ++c) {
    auto* object = const_cast<btCollisionObject*>(near_[c]);
    if (bounds_[c].nears(*object, from, to) && result.needsCollision(object->getBroadphaseHandle()))
      rayTestObject(*object, from, to, result);
  }
}

}  // namespace hauler

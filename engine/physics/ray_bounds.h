#pragma once
// Private to the physics and vehicle layers: ray tests against shapes. A cheap test lets a ray
// cast skip objects its segment passes well clear of; boxes are then tested exactly, in
// closed form, where Bullet would run its iterative convex cast.
#include <btBulletCollisionCommon.h>

namespace hauler {

/// False only when the segment from `from` to `to` (world space) misses the object's shape
/// bounds, padded, in the object's own frame; a ray that could touch the shape always passes.
bool segmentNearsShape(const btCollisionObject& object, const btVector3& from, const btVector3& to);

/// Where the segment from `from` to `to` (world space) enters a box of `halfExtents` placed at
/// `pose`: the fraction along the segment and the outward normal of the face it enters by. A
/// segment that starts inside the box or on its surface does not enter it.
bool segmentEntersBox(const btVector3& halfExtents, const btTransform& pose, const btVector3& from, const btVector3& to,
                      btScalar& fraction, btVector3& normal);

/// Tests the segment against one object and reports a hit nearer than the callback's nearest
/// so far, as btCollisionWorld::rayTestSingle does: boxes, and compounds made only of boxes,
/// are tested exactly; every other shape goes to Bullet's own test.
void rayTestObject(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result);

/// One ray's walk of the broadphase: every object the callback accepts is tested with
/// rayTestObject as the walk meets it, in the order and with the early end (a hit at the very
/// start) of btCollisionWorld::rayTest.
void rayTestBroadphase(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& result);

}  // namespace hauler

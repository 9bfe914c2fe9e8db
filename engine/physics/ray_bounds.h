#pragma once
// Private to the physics and vehicle layers: a cheap test that lets a ray cast skip the exact
// (iterative) shape test for objects its segment passes well clear of.
#include <btBulletCollisionCommon.h>

namespace hauler {

/// False only when the segment from `from` to `to` (world space) misses the object's shape
/// bounds, padded, in the object's own frame; a ray that could touch the shape always passes.
bool segmentNearsShape(const btCollisionObject& object, const btVector3& from, const btVector3& to);

}  // namespace hauler

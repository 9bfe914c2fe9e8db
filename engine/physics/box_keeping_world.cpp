#include "engine/physics/box_keeping_world.h"

#include "engine/physics/look_ahead_broadphase.h"

namespace hauler {

BoxKeepingWorld::BoxKeepingWorld(btDispatcher* dispatcher, LookAheadBroadphase* broadphase, btConstraintSolver* solver,
                                 btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

bool BoxKeepingWorld::unchanged(const btCollisionObject& object, const Seen& seen) const {
  // A proxy made anew starts from a box without the contact threshold, so a new object at an
  // old one's address never matches the box noted for it.
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  return seen.object == &object && seen.shape == object.getCollisionShape() &&
         seen.revision == object.getUpdateRevisionInternal() && proxy && proxy->m_aabbMin == seen.lo &&
         proxy->m_aabbMax == seen.hi;
}

void BoxKeepingWorld::updateAabbs() {
  kept_ = 0;
  const int count = m_collisionObjects.size();
  if (static_cast<int>(seen_.size()) < count) seen_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    Seen& seen = seen_[static_cast<std::size_t>(i)];
    // Bodies are moved by the step itself: only objects of their own keep their place.
    const bool own = object->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT;
    if (own && unchanged(*object, seen) && broadphase_.keepUnchanged(object->getBroadphaseHandle(), seen.lo, seen.hi)) {
      ++kept_;
      continue;
    }
    updateSingleAabb(object);
    if (!own || !object->getBroadphaseHandle()) continue;
    seen.object = object;
    seen.shape = object->getCollisionShape();
    seen.revision = object->getUpdateRevisionInternal();
    seen.lo = object->getBroadphaseHandle()->m_aabbMin;
    seen.hi = object->getBroadphaseHandle()->m_aabbMax;
  }
}

}  // namespace hauler

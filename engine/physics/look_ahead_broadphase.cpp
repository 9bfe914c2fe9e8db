#include "engine/physics/look_ahead_broadphase.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace hauler {

void LookAheadBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                  btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  const btRigidBody* body = btRigidBody::upcast(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  const bool inMovingTree = proxy->stage != STAGECOUNT;
  // Still inside its box in the tree of moving things: nothing in the tree changes.
  if (!body || step_ <= 0 || (inMovingTree && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax)))) {
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  ++reentries_;
  const btScalar ahead = step_ * kStepsAhead;
  const btVector3 reach = body->getLinearVelocity() * ahead;
  // A turning body's corners move too: as far as the angular speed carries the box's half diagonal.
  const btScalar turn =
      std::min(kMaxReach, body->getAngularVelocity().length() * ahead * (aabbMax - aabbMin).length() * btScalar(0.5));
  btVector3 lo = aabbMin - btVector3(turn, turn, turn);
  btVector3 hi = aabbMax + btVector3(turn, turn, turn);
  for (int i = 0; i < 3; ++i) {
    const btScalar r = std::clamp(reach[i], -kMaxReach, kMaxReach);
    if (r < 0)
      lo[i] += r;
    else
      hi[i] += r;
  }
  btDbvtBroadphase::setAabb(absProxy, lo, hi, dispatcher);
}

}  // namespace hauler

#include "engine/physics/look_ahead_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAabbUtil2.h>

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
  // The tree keeps the stretched box; the proxy keeps the body's own, for nearCallback.
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
}

btScalar LookAheadBroadphase::contactThreshold(const btCollisionObject& a, const btCollisionObject& b) {
  // The manifold of a pair keeps points up to the smaller of the two shapes' own thresholds,
  // which grow with a shape's size; the fixed default is only their base.
  return std::min(a.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                  b.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
}

void LookAheadBroadphase::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
  if (!pair.m_algorithm) {
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    const btScalar threshold = contactThreshold(*static_cast<const btCollisionObject*>(a.m_clientObject),
                                                *static_cast<const btCollisionObject*>(b.m_clientObject));
    const btVector3 gap(threshold, threshold, threshold);
    if (!TestAabbAgainstAabb2(a.m_aabbMin - gap, a.m_aabbMax + gap, b.m_aabbMin, b.m_aabbMax)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace hauler

/*
 * Spares the exact collision test for pairs whose bodies have hardly moved relative to each other
 * since it last ran. The dispatcher's near callback first offers a pair to carryIfStill, which
 * turns and refreshes the existing contacts; if that declines, Bullet's own test runs and record
 * notes the poses it saw. Both find a pair's notes in one fixed table of slots, where a newer pair
 * simply overwrites an older one.
 */
#include "engine/physics/still_pairs.h"

#include <cmath>

#include "engine/physics/look_ahead_broadphase.h"

namespace hauler {

namespace {

const btCollisionObject& objectOf(const btBroadphaseProxy* proxy) {
  return *static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// For a small turn the matrix entries shift by at most about its angle in radians, so comparing
// entries bounds the turn without working out an angle.
bool sameTurn(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(a[i][j] - b[i][j]) > StillPairs::kStillTurn) return false;
  return true;
}

}  // namespace

StillPairs::Slot& StillPairs::slotOf(const btBroadphasePair& pair) {
  // Proxy ids, never addresses, so that which pairs share a slot is the same on every run.
  const auto hash = static_cast<unsigned>(pair.m_pProxy0->m_uniqueId) * 73856093u ^
                    static_cast<unsigned>(pair.m_pProxy1->m_uniqueId) * 19349663u;
  // The mask reaches every slot only if kSlots is a power of two.
  return slots_[hash & (kSlots - 1)];
}

bool StillPairs::carryIfStill(const btBroadphasePair& pair) {
  if (!pair.m_algorithm) return false;
  Slot& s = slotOf(pair);
  const btCollisionObject& o0 = objectOf(pair.m_pProxy0);
  const btCollisionObject& o1 = objectOf(pair.m_pProxy1);
  // A slot may hold another pair's notes, and a body may have changed shape; either way the exact
  // test must run.
  if (s.uid0 != pair.m_pProxy0->m_uniqueId || s.uid1 != pair.m_pProxy1->m_uniqueId ||
      s.shape0 != o0.getCollisionShape() || s.shape1 != o1.getCollisionShape())
    return false;
  const btTransform& t0 = o0.getWorldTransform();
  const btTransform& t1 = o1.getWorldTransform();
  const btTransform relative = t0.inverseTimes(t1);
  // Measured against the pose of the last exact test, not the last step, so slow creep adds up
  // until it forces a new test.
  if ((relative.getOrigin() - s.relative.getOrigin()).length2() > kStillDistance * kStillDistance ||
      !sameTurn(relative.getBasis(), s.relative.getBasis()))
    return false;
  // The points stay where they were on each body; their normals turn with the body they
  // belong to, as the exact test would find them again.
  // Each turn is worked out only if a manifold's points belong to that body (most pairs
  // have one manifold).
  btMatrix3x3 turns[2];
  bool turnKnown[2] = {false, false};
  auto turnOf = [&](int side) -> const btMatrix3x3& {
    if (!turnKnown[side]) {
      // The transpose is the inverse of a rotation: a basis that went from 30 to 32 degrees gives
      // a turn of 2.
      turns[side] = side == 0 ? t0.getBasis() * s.basis0.transpose() : t1.getBasis() * s.basis1.transpose();
      turnKnown[side] = true;
    }
    return turns[side];
  };
  manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds_);
  for (int m = 0; m < manifolds_.size(); ++m) {
    btPersistentManifold& manifold = *manifolds_[m];
    if (manifold.getNumContacts() == 0) continue;  // nothing to carry or refresh
    // Bullet keeps the normal on the manifold's second body, which may be either object of the
    // pair.
    const btMatrix3x3& turn = turnOf(manifold.getBody1() == &o0 ? 0 : 1);
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      btManifoldPoint& point = manifold.getContactPoint(p);
      point.m_normalWorldOnB = turn * point.m_normalWorldOnB;
    }
    // Follows the normals, since it recomputes each point's depth along them and drops points that
    // have drifted apart.
    manifold.refreshContactPoints(manifold.getBody0()->getWorldTransform(), manifold.getBody1()->getWorldTransform());
  }
  // Only the bases advance, because the normals now match them. Otherwise turns of 2 degrees in
  // two successive steps would add 2 and then 4, making 6 instead of 4.
  s.basis0 = t0.getBasis();
  s.basis1 = t1.getBasis();
  ++carried_;
  return true;
}

void StillPairs::record(const btBroadphasePair& pair) {
  Slot& s = slotOf(pair);
  const btCollisionObject& o0 = objectOf(pair.m_pProxy0);
  const btCollisionObject& o1 = objectOf(pair.m_pProxy1);
  s.uid0 = pair.m_pProxy0->m_uniqueId;
  s.uid1 = pair.m_pProxy1->m_uniqueId;
  s.shape0 = o0.getCollisionShape();
  s.shape1 = o1.getCollisionShape();
  s.relative = o0.getWorldTransform().inverseTimes(o1.getWorldTransform());
  s.basis0 = o0.getWorldTransform().getBasis();
  s.basis1 = o1.getWorldTransform().getBasis();
  ++tested_;
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&PairDispatcher::nearCallback);
}

void PairDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
  // Distance only holds back pairs without an algorithm; one that has it goes on, so its contacts
  // stay current.
  if (!pair.m_algorithm && !LookAheadBroadphase::closeEnough(pair)) return;
  auto& self = static_cast<PairDispatcher&>(dispatcher);
  // Asked before carrying, so that filtered or sleeping pairs are neither refreshed nor counted.
  if (!dispatcher.needsCollision(&objectOf(pair.m_pProxy0), &objectOf(pair.m_pProxy1))) return;
  if (self.still_.carryIfStill(pair)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (pair.m_algorithm) self.still_.record(pair);
}

}  // namespace hauler

// Bodies held at rest on their carrier (cargo on a moving deck). A resting crate's contacts
// cost the solver a normal and friction rows for each of their points, every step, only to
// keep it where it is; a fixed joint keeps it there with six rows and no contact tests, and
// carries its weight into the carrier as the contacts did. The hold lasts only while the force
// the joint applies is one the contact could have given: pressing into the carrier and inside
// its friction cone. Past that the crate would have lifted or slid, so it is let go the next
// step and its contacts take over again from the same motion.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace hauler {

namespace {

// Steps in a row a body must stand still on its carrier before it is held (0.2 s at 50 Hz).
constexpr int kRestSteps = 10;
// How still "at rest" is: how far the body's centre may move in the carrier's frame in one
// step (m), and how far it may turn (an element of the relative rotation). The carrier's own
// velocity is no guide: its wheels push it after the contacts are solved, so within a step
// it runs ahead of what rests on it by as much as a step of gravity.
constexpr btScalar kRestShift = 1e-3;
constexpr btScalar kRestTurn = 1e-3;
// A hold is let go a little before the contact's friction would give way, so the body
// starts to slide on its own contacts rather than a step late.
constexpr btScalar kFrictionMargin = 0.9;
// Pressing into the carrier with less than this share of its weight, the body is about to
// lift off (a bump's crest, a jump, the deck dropping away).
constexpr btScalar kLeastLoad = 0.2;

/// Fixes body A to body B at their present relative pose: three rows hold A's centre at its
/// place in B, three hold its turn. Bullet's own fixed joint is a general six-axis joint that
/// works out limits, motors and springs on every step, which cost more than the contacts it
/// replaces; this one has none of them.
class HoldJoint : public btTypedConstraint {
 public:
  HoldJoint(btRigidBody& a, btRigidBody& b)
      : btTypedConstraint(FIXED_CONSTRAINT_TYPE, a, b),
        inB_(b.getCenterOfMassTransform().inverseTimes(a.getCenterOfMassTransform())) {}

  void getInfo1(btConstraintInfo1* info) override {
    info->m_numConstraintRows = 6;
    info->nub = 0;
  }

  void getInfo2(btConstraintInfo2* info) override {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const int skip = info->rowskip;
    const btScalar k = info->fps * info->erp;
    // Linear rows: A's centre (no lever on A) against its place in B (lever rb).
    const btVector3 rb = tb.getBasis() * inB_.getOrigin();
    const btVector3 error = tb.getOrigin() + rb - ta.getOrigin();
    btVector3* ang2[3] = {reinterpret_cast<btVector3*>(info->m_J2angularAxis),
                          reinterpret_cast<btVector3*>(info->m_J2angularAxis + skip),
                          reinterpret_cast<btVector3*>(info->m_J2angularAxis + 2 * skip)};
    rb.getSkewSymmetricMatrix(ang2[0], ang2[1], ang2[2]);
    for (int i = 0; i < 3; ++i) {
      info->m_J1linearAxis[i * skip + i] = 1;
      info->m_J2linearAxis[i * skip + i] = -1;
      info->m_constraintError[i * skip] = k * error[i];
    }
    // Angular rows: A's turn against its turn in B, the error as a small rotation vector.
    btQuaternion turn = (tb.getRotation() * inB_.getRotation()) * ta.getRotation().inverse();
    if (turn.w() < 0) turn = -turn;
    const btVector3 turnError = btVector3(turn.x(), turn.y(), turn.z()) * 2;
    for (int i = 0; i < 3; ++i) {
      const int row = (3 + i) * skip;
      info->m_J1angularAxis[row + i] = 1;
      info->m_J2angularAxis[row + i] = -1;
      info->m_constraintError[(3 + i) * skip] = k * turnError[i];
    }
  }

  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  btTransform inB_;  // A's centre-of-mass frame in B's
};

/// The nearest body among the object's ancestors that can carry it: in the world and dynamic.
Rigidbody* carrierOf(const Rigidbody& rb) {
  if (rb.isKinematic() || !rb.inWorld()) return nullptr;
  for (const GameObject* o = rb.gameObject()->parent(); o; o = o->parent())
    if (auto* c = o->getComponent<Rigidbody>(); c && c->inWorld()) return c->isKinematic() || c->isHeld() ? nullptr : c;
  return nullptr;
}

bool carriedBy(const btCollisionObject* obj, const Rigidbody& carrier) {
  const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
  if (!tag || !tag->body || tag->collider) return false;
  return tag->body == &carrier || tag->body->state().heldBy == &carrier;
}

bool sameTurn(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(a[i][j] - b[i][j]) > kRestTurn) return false;
  return true;
}

/// Whether the body stood still on its carrier since the last step, touching it or a body it
/// holds. Notes where it stands for the next step's test.
bool restsOn(Rigidbody& rb, const Rigidbody& carrier, btDispatcher& dispatcher) {
  RigidbodyState& s = rb.state();
  const btRigidBody& a = *s.body;
  const btRigidBody& c = *carrier.state().body;
  const btTransform now = c.getCenterOfMassTransform().inverseTimes(a.getCenterOfMassTransform());
  const btTransform before = s.restPose;
  s.restPose = now;
  if (s.restSteps == 0 && !s.restPoseKnown) {
    s.restPoseKnown = true;
    return false;
  }
  if ((now.getOrigin() - before.getOrigin()).length2() > kRestShift * kRestShift ||
      !sameTurn(now.getBasis(), before.getBasis()))
    return false;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    if ((m.getBody0() == &a && carriedBy(m.getBody1(), carrier)) ||
        (m.getBody1() == &a && carriedBy(m.getBody0(), carrier)))
      return true;
  }
  return false;
}

/// Whether the force the hold applied in the last step is one the contact could not give.
bool slips(const Rigidbody& rb, const Rigidbody& carrier) {
  const RigidbodyState& s = rb.state();
  const btRigidBody& a = *s.body;
  const btRigidBody& c = *carrier.state().body;
  const btVector3 force = s.holdFeedback.m_appliedForceBodyA;
  const btVector3 up = c.getWorldTransform().getBasis().getColumn(1);
  const btScalar pressing = force.dot(up);
  const btScalar weight = a.getGravity().length() / a.getInvMass();
  if (pressing < kLeastLoad * weight) return true;
  const btScalar grip = kFrictionMargin * a.getFriction() * c.getFriction();
  return (force - up * pressing).length() > grip * pressing;
}

bool boxesOverlap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
  return a.m_aabbMin.x() <= b.m_aabbMax.x() && b.m_aabbMin.x() <= a.m_aabbMax.x() &&
         a.m_aabbMin.y() <= b.m_aabbMax.y() && b.m_aabbMin.y() <= a.m_aabbMax.y() &&
         a.m_aabbMin.z() <= b.m_aabbMax.z() && b.m_aabbMin.z() <= a.m_aabbMax.z();
}

}  // namespace

void PhysicsWorldImpl::updateHolds() {
  for (Rigidbody* rb : bodies) {
    if (!rb->heldAtRest()) continue;
    RigidbodyState& s = rb->state();
    Rigidbody* carrier = carrierOf(*rb);
    if (s.hold) {
      if (carrier != s.heldBy || slips(*rb, *carrier)) letGo(*rb);
      continue;
    }
    if (!carrier) {
      s.restSteps = 0;
      s.restPoseKnown = false;
      continue;
    }
    if (!restsOn(*rb, *carrier, dispatcher)) {
      s.restSteps = 0;
      continue;
    }
    if (++s.restSteps >= kRestSteps) holdOn(*rb, *carrier);
  }
}

void PhysicsWorldImpl::holdOn(Rigidbody& rb, Rigidbody& carrier) {
  RigidbodyState& s = rb.state();
  btRigidBody& a = *s.body;
  btRigidBody& c = *carrier.state().body;
  s.hold = std::make_unique<HoldJoint>(a, c);
  s.hold->setJointFeedback(&s.holdFeedback);
  world.addConstraint(s.hold.get(), true);
  s.heldBy = &carrier;
  // The pairs with the carrier and with what it holds go: the filter refuses them from now on.
  btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
  std::array<btBroadphasePair, 32> gone;
  int count = 0;
  const btBroadphaseProxy* own = a.getBroadphaseHandle();
  btBroadphasePairArray& all = pairs.getOverlappingPairArray();
  for (int i = 0; i < all.size() && count < static_cast<int>(gone.size()); ++i) {
    const btBroadphasePair& p = all[i];
    if ((p.m_pProxy0 == own || p.m_pProxy1 == own) && !filter.needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1))
      gone[count++] = p;
  }
  for (int i = 0; i < count; ++i) pairs.removeOverlappingPair(gone[i].m_pProxy0, gone[i].m_pProxy1, &dispatcher);
}

void PhysicsWorldImpl::letGo(Rigidbody& rb) {
  RigidbodyState& s = rb.state();
  s.restSteps = 0;
  s.restPoseKnown = false;
  if (!s.hold) return;
  world.removeConstraint(s.hold.get());
  s.hold.reset();
  Rigidbody* carrier = s.heldBy;
  s.heldBy = nullptr;
  // Its pairs with the carrier and what the carrier holds come back where the boxes overlap;
  // the broadphase itself only pairs boxes as they begin to overlap.
  btBroadphaseProxy* own = s.body->getBroadphaseHandle();
  if (!own || !carrier) return;
  btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
  for (Rigidbody* other : bodies) {
    if (other == &rb || (other != carrier && other->state().heldBy != carrier)) continue;
    btBroadphaseProxy* theirs = other->state().body->getBroadphaseHandle();
    if (theirs && boxesOverlap(*own, *theirs) && filter.needBroadphaseCollision(own, theirs))
      pairs.addOverlappingPair(own, theirs);
  }
}

void PhysicsWorldImpl::letGoOfAll(Rigidbody& rb) {
  letGo(rb);
  for (Rigidbody* other : bodies)
    if (other->state().heldBy == &rb) letGo(*other);
}

}  // namespace hauler

// Bodies held at rest on their carrier (cargo on a moving deck). A resting crate's contacts
// cost the solver a normal and friction rows for each of their points, every step, only to
// keep it where it is. Held, the crate becomes a part of its carrier's own body: its shapes
// join the carrier's compound where it stands, its mass and inertia are added to the
// carrier's (whose centre moves to the centre of both), and its own body leaves the world
// until it is let go. Its object rides along as the carrier's child and its contacts are
// still its own (the compound's children map back to its colliders).
//
// The hold lasts only while the force the carrier's motion asks of the crate is one its
// contact could give: its mass times the acceleration of its place on the carrier, against
// gravity and less what the world's contacts push on it, must press it into the deck and stay
// inside the friction cone. Past that the crate would have lifted or slid, so it is given its
// own body back before the next step, moving as its place on the carrier did, and its contacts
// take over again.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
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
// A contact whose normal is this close to the carrier's up is one a body stands on.
constexpr btScalar kStandingNormal = 0.7;

/// The nearest body among the object's ancestors that can carry it: in the world and dynamic.
Rigidbody* carrierOf(const Rigidbody& rb) {
  if (rb.isKinematic() || !rb.inWorld()) return nullptr;
  for (const GameObject* o = rb.gameObject()->parent(); o; o = o->parent())
    if (auto* c = o->getComponent<Rigidbody>(); c && c->inWorld()) return c->isKinematic() || c->isHeld() ? nullptr : c;
  return nullptr;
}

const Rigidbody* bodyOf(const btCollisionObject* obj) {
  const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
  return tag && !tag->collider ? tag->body : nullptr;
}

bool sameTurn(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(a[i][j] - b[i][j]) > kRestTurn) return false;
  return true;
}

btTransform poseOf(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

/// The carrier's object frame in the world, from its body.
btTransform objectFrame(const Rigidbody& carrier) {
  const RigidbodyState& s = carrier.state();
  const btTransform& body = s.body->getWorldTransform();
  btVector3 centre = toBt(carrier.centerOfMass());
  if (s.heldCount > 0) centre += s.centreShift;
  return btTransform(body.getBasis(), body.getOrigin() - body.getBasis() * centre);
}

/// Diagonal of the inertia a mass adds at offset `d` from the centre (parallel axes).
btVector3 offsetInertia(btScalar mass, const btVector3& d) {
  return mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
}

/// Diagonal of a body's principal inertia turned by `turn`.
btVector3 turnedInertia(const btVector3& inertia, const btMatrix3x3& turn) {
  btVector3 out(0, 0, 0);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) out[i] += turn[i][k] * turn[i][k] * inertia[k];
  return out;
}

/// Puts `shape` on the body, re-entering it in the world when it changes, so no pair keeps a
/// collision algorithm made for the other shape.
void useShape(btDiscreteDynamicsWorld& world, btRigidBody& body, btCollisionShape* shape) {
  if (body.getCollisionShape() == shape) return;
  const bool inWorld = body.getBroadphaseHandle() != nullptr;
  if (inWorld) world.removeRigidBody(&body);
  body.setCollisionShape(shape);
  if (inWorld) world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

}  // namespace

Rigidbody* PhysicsWorldImpl::heldPart(const Rigidbody& carrier, int index) const {
  const RigidbodyState& s = carrier.state();
  const int k = index - static_cast<int>(s.children.size());
  if (k < 0 || k >= static_cast<int>(s.heldChildren.size())) return nullptr;
  return s.heldChildren[static_cast<std::size_t>(k)]->state().body;
}

namespace {

/// Notes the motion of each body that could carry another, for the force its held bodies need.
void noteMotion(std::vector<Rigidbody*>& bodies, long step) {
  for (Rigidbody* rb : bodies) {
    RigidbodyState& s = rb->state();
    if (rb->isKinematic() || s.heldBy) continue;
    const btRigidBody& b = *s.body;
    s.motion[1] = s.motion[0];
    RigidbodyState::Motion& now = s.motion[0];
    const btTransform frame = objectFrame(*rb);
    now.angular = b.getAngularVelocity();
    now.originVelocity = b.getLinearVelocity() + now.angular.cross(frame.getOrigin() - b.getCenterOfMassPosition());
    now.basis = frame.getBasis();
    now.step = step;
  }
}

/// What the world's contacts pushed on each held body's part of its carrier in the last step.
void gatherHeldImpulses(const PhysicsWorldImpl& w, btDispatcher& dispatcher) {
  for (Rigidbody* rb : w.bodies) rb->state().heldImpulse.setZero();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    const Rigidbody* b0 = bodyOf(m.getBody0());
    const Rigidbody* b1 = bodyOf(m.getBody1());
    const bool holds0 = b0 && b0->state().heldCount > 0;
    const bool holds1 = b1 && b1->state().heldCount > 0;
    if (!holds0 && !holds1) continue;
    for (int p = 0; p < m.getNumContacts(); ++p) {
      const btManifoldPoint& pt = m.getContactPoint(p);
      // The impulse on body 0; body 1 took the opposite.
      const btVector3 onA = pt.m_normalWorldOnB * pt.m_appliedImpulse +
                            pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                            pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
      if (holds0)
        if (Rigidbody* part = w.heldPart(*b0, pt.m_index0)) part->state().heldImpulse += onA;
      if (holds1)
        if (Rigidbody* part = w.heldPart(*b1, pt.m_index1)) part->state().heldImpulse -= onA;
    }
  }
}

/// Whether the force the held body needs to ride with its place on the carrier over the last
/// step is one its contact could not give.
bool slips(const Rigidbody& rb, const Rigidbody& carrier, btScalar dt) {
  const RigidbodyState& s = rb.state();
  const RigidbodyState::Motion& now = carrier.state().motion[0];
  const RigidbodyState::Motion& before = carrier.state().motion[1];
  if (before.step + 1 != now.step) return false;  // not known yet
  const btVector3& place = s.inCarrier.getOrigin();
  const btVector3 velocityNow = now.originVelocity + now.angular.cross(now.basis * place);
  const btVector3 velocityBefore = before.originVelocity + before.angular.cross(before.basis * place);
  const btRigidBody& a = *s.body;
  const btScalar mass = 1 / a.getInvMass();
  const btVector3 force = mass * ((velocityNow - velocityBefore) / dt - a.getGravity()) - s.heldImpulse / dt;
  const btVector3 up = now.basis.getColumn(1);
  const btScalar pressing = force.dot(up);
  const btScalar weight = a.getGravity().length() * mass;
  if (pressing < kLeastLoad * weight) return true;
  const btScalar grip = kFrictionMargin * a.getFriction() * carrier.state().body->getFriction();
  return (force - up * pressing).length() > grip * pressing;
}

/// Whether the body stood still on its carrier since the last step, touching it (or what it
/// holds). Notes where it stands for the next step's test, and the held bodies it stands on.
bool restsOn(PhysicsWorldImpl& w, Rigidbody& rb, const Rigidbody& carrier) {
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
  const btVector3 up = c.getWorldTransform().getBasis().getColumn(1);
  bool touching = false;
  std::size_t supports = 0;
  s.standsOn.fill(nullptr);
  for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *w.dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    const bool first = m.getBody0() == &a && bodyOf(m.getBody1()) == &carrier;
    if (!first && !(m.getBody1() == &a && bodyOf(m.getBody0()) == &carrier)) continue;
    touching = true;
    for (int p = 0; p < m.getNumContacts(); ++p) {
      const btManifoldPoint& pt = m.getContactPoint(p);
      // The normal points from body 1 to body 0: up into the body when it stands on the part.
      const btScalar upward = (first ? 1 : -1) * pt.m_normalWorldOnB.dot(up);
      Rigidbody* part = w.heldPart(carrier, first ? pt.m_index1 : pt.m_index0);
      if (!part || upward < kStandingNormal) continue;
      if (std::find(s.standsOn.begin(), s.standsOn.end(), part) == s.standsOn.end() && supports < s.standsOn.size())
        s.standsOn[supports++] = part;
    }
  }
  return touching;
}

}  // namespace

void PhysicsWorldImpl::updateHolds() {
  noteMotion(bodies, owner.stepCount());
  gatherHeldImpulses(*this, dispatcher);
  const btScalar dt = owner.engine().time().fixedDeltaTime();
  for (Rigidbody* rb : bodies) {
    if (!rb->heldAtRest()) continue;
    RigidbodyState& s = rb->state();
    Rigidbody* carrier = carrierOf(*rb);
    if (s.heldBy) {
      if (carrier != s.heldBy || slips(*rb, *carrier, dt)) letGo(*rb);
      continue;
    }
    if (!carrier || s.heldCount > 0) {  // what carries others is not itself held
      s.restSteps = 0;
      s.restPoseKnown = false;
      continue;
    }
    if (!restsOn(*this, *rb, *carrier)) {
      s.restSteps = 0;
      continue;
    }
    if (++s.restSteps >= kRestSteps) holdOn(*rb, *carrier);
  }
}

void PhysicsWorldImpl::holdOn(Rigidbody& rb, Rigidbody& carrier) {
  RigidbodyState& s = rb.state();
  RigidbodyState& cs = carrier.state();
  if (cs.heldCount == 0) {
    // What the carrier is by itself, to be given back exactly when the last body goes.
    cs.ownMass = 1 / cs.body->getInvMass();
    cs.ownInertia = cs.body->getLocalInertia();
    cs.ownShape = cs.body->getCollisionShape();
    cs.ownChildPoses.clear();
    for (int i = 0; i < cs.compound->getNumChildShapes(); ++i)
      cs.ownChildPoses.push_back(cs.compound->getChildTransform(i));
    // With its load the compound has many children, most of them far from whatever the
    // carrier touches: a tree of their boxes lets a pair test only those near it.
    cs.compound->createAabbTreeFromChildren();
  }
  // It rides where it is drawn: its object's place on the carrier's object.
  const btTransform place = poseOf(carrier.transform()).inverseTimes(poseOf(rb.transform()));
  s.inCarrier = place * btTransform(btQuaternion::getIdentity(), toBt(rb.centerOfMass()));
  s.heldStamp = rb.transform().worldStamp() - carrier.transform().worldStamp();
  s.heldBy = &carrier;
  ++cs.heldCount;
  world.removeRigidBody(s.body.get());
  reshapeCarrier(carrier);
}

void PhysicsWorldImpl::letGo(Rigidbody& rb) {
  RigidbodyState& s = rb.state();
  s.restSteps = 0;
  s.restPoseKnown = false;
  Rigidbody* carrier = s.heldBy;
  if (!carrier) return;
  RigidbodyState& cs = carrier->state();
  // It leaves moving as its place on the carrier does.
  btRigidBody& own = *s.body;
  const btRigidBody& c = *cs.body;
  const btTransform pose = objectFrame(*carrier) * s.inCarrier;
  own.setCenterOfMassTransform(pose);
  own.setInterpolationWorldTransform(pose);
  own.setLinearVelocity(c.getLinearVelocity() +
                        c.getAngularVelocity().cross(pose.getOrigin() - c.getCenterOfMassPosition()));
  own.setAngularVelocity(c.getAngularVelocity());
  s.heldBy = nullptr;
  s.standsOn.fill(nullptr);
  --cs.heldCount;
  reshapeCarrier(*carrier);
  world.addRigidBody(&own, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  rb.refreshMassProperties();
  own.activate(true);
  // What stood on it goes with it.
  for (Rigidbody* other : bodies)
    if (other->state().heldBy == carrier &&
        std::find(other->state().standsOn.begin(), other->state().standsOn.end(), &rb) != other->state().standsOn.end())
      letGo(*other);
}

void PhysicsWorldImpl::letGoOfAll(Rigidbody& rb) {
  letGo(rb);
  if (rb.state().heldCount == 0) return;
  for (Rigidbody* other : bodies)
    if (other->state().heldBy == &rb) letGo(*other);
}

void PhysicsWorldImpl::reshapeCarrier(Rigidbody& carrier) {
  RigidbodyState& cs = carrier.state();
  btRigidBody& body = *cs.body;
  const btVector3 com = toBt(carrier.centerOfMass());
  // The centre and mass of the carrier with everything it holds, in its object's axes.
  btScalar mass = cs.ownMass;
  btVector3 centre = com * cs.ownMass;
  for (Rigidbody* rb : bodies)
    if (rb->state().heldBy == &carrier) {
      const btScalar m = 1 / rb->state().body->getInvMass();
      mass += m;
      centre += rb->state().inCarrier.getOrigin() * m;
    }
  const btVector3 shift = cs.heldCount > 0 ? centre / mass - com : btVector3(0, 0, 0);
  btVector3 inertia = cs.ownInertia;
  if (cs.heldCount > 0) {
    inertia += offsetInertia(cs.ownMass, -shift);
    for (Rigidbody* rb : bodies)
      if (rb->state().heldBy == &carrier) {
        const RigidbodyState& s = rb->state();
        const btScalar m = 1 / s.body->getInvMass();
        inertia += turnedInertia(s.body->getLocalInertia(), s.inCarrier.getBasis()) +
                   offsetInertia(m, s.inCarrier.getOrigin() - com - shift);
      }
  }
  // The body's frame moves with its centre; the object and its velocity stay as they are.
  const btVector3 delta = shift - cs.centreShift;
  const btVector3 moved = body.getWorldTransform().getBasis() * delta;
  btTransform pose = body.getWorldTransform();
  pose.getOrigin() += moved;
  btTransform between = body.getInterpolationWorldTransform();
  between.getOrigin() += moved;
  body.setCenterOfMassTransform(pose);
  body.setInterpolationWorldTransform(between);
  body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(moved));
  cs.centreShift = shift;
  // The compound: its own children where they were, then each held body's shapes where it rides.
  btCompoundShape& compound = *cs.compound;
  while (compound.getNumChildShapes() > static_cast<int>(cs.ownChildPoses.size()))
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  for (std::size_t i = 0; i < cs.ownChildPoses.size(); ++i) {
    btTransform child = cs.ownChildPoses[i];
    child.getOrigin() -= shift;
    compound.updateChildTransform(static_cast<int>(i), child, false);
  }
  cs.heldChildren.clear();
  const btTransform toBody(btQuaternion::getIdentity(), -(com + shift));
  for (Rigidbody* rb : bodies) {
    const RigidbodyState& s = rb->state();
    if (s.heldBy != &carrier) continue;
    for (int j = 0; j < s.compound->getNumChildShapes(); ++j) {
      compound.addChildShape(toBody * s.inCarrier * s.compound->getChildTransform(j), s.compound->getChildShape(j));
      cs.heldChildren.push_back(s.children[static_cast<std::size_t>(j)]);
    }
  }
  compound.recalculateLocalAabb();
  useShape(world, body, cs.heldCount > 0 ? cs.compound.get() : cs.ownShape);
  if (cs.heldCount > 0) {
    body.setMassProps(mass, inertia);
  } else {
    body.setMassProps(cs.ownMass, cs.ownInertia);
  }
  body.updateInertiaTensor();
  carrier.refreshGravity();
  if (cs.heldCount > 0) {
    // Each part keeps its own weight (a carrier may float while its load does not).
    btVector3 weight = body.getGravity() * cs.ownMass;
    for (Rigidbody* rb : bodies)
      if (rb->state().heldBy == &carrier) weight += rb->state().body->getGravity() / rb->state().body->getInvMass();
    body.setGravity(weight / mass);
  }
  shiftJoints(carrier, delta);
  if (cs.reshapeListener) cs.reshapeListener->bodyReshaped(shift, cs.ownMass / mass);
}

void PhysicsWorldImpl::shiftJoints(const Rigidbody& carrier, const btVector3& delta) {
  if (delta.isZero()) return;
  for (Joint* j : joints) {
    JointState& s = j->state();
    if (!s.constraint) continue;
    const bool sideA = s.ownBody == &carrier;
    const bool sideB = s.builtWith == &carrier;
    if (!sideA && !sideB) continue;
    switch (j->kind()) {
      case Joint::Kind::Hitch: {
        auto& c = static_cast<btPoint2PointConstraint&>(*s.constraint);
        if (sideA) c.setPivotA(c.getPivotInA() - delta);
        if (sideB) c.setPivotB(c.getPivotInB() - delta);
        break;
      }
      case Joint::Kind::Hinge: {
        auto& c = static_cast<btHingeConstraint&>(*s.constraint);
        if (sideA) c.getAFrame().getOrigin() -= delta;
        if (sideB) c.getBFrame().getOrigin() -= delta;
        break;
      }
      case Joint::Kind::Fixed: {
        auto& c = static_cast<btFixedConstraint&>(*s.constraint);
        btTransform a = c.getFrameOffsetA();
        btTransform b = c.getFrameOffsetB();
        if (sideA) a.getOrigin() -= delta;
        if (sideB) b.getOrigin() -= delta;
        c.setFrames(a, b);
        break;
      }
    }
  }
}

void PhysicsWorldImpl::blendHeldDrag(const Rigidbody& carrier, btScalar dt, btScalar& keep, btScalar& keepTurn) const {
  const RigidbodyState& cs = carrier.state();
  btScalar heldMass = 0, heldKeep = 0;
  for (const Rigidbody* rb : bodies)
    if (rb->state().heldBy == &carrier) {
      const btScalar m = 1 / rb->state().body->getInvMass();
      heldMass += m;
      heldKeep += m / (1.0 + rb->drag() * dt);
    }
  const btScalar total = cs.ownMass + heldMass;
  keep = (keep * cs.ownMass + heldKeep) / total;
  // Turning, the held bodies' share of the inertia is nearly all their place off the centre,
  // which their linear drag slows.
  const btVector3 own = cs.ownInertia + offsetInertia(cs.ownMass, -cs.centreShift);
  const btVector3& all = cs.body->getLocalInertia();
  const btScalar ownTurn = own.x() + own.y() + own.z();
  const btScalar allTurn = all.x() + all.y() + all.z();
  keepTurn = (keepTurn * ownTurn + (allTurn - ownTurn) * heldKeep / heldMass) / allTurn;
}

void PhysicsWorldImpl::followCarriers() {
  for (Rigidbody* rb : bodies) {
    RigidbodyState& s = rb->state();
    if (!s.heldBy) continue;
    const btRigidBody& c = *s.heldBy->state().body;
    const btTransform pose = objectFrame(*s.heldBy) * s.inCarrier;
    s.body->setWorldTransform(pose);
    s.body->setLinearVelocity(c.getLinearVelocity() +
                              c.getAngularVelocity().cross(pose.getOrigin() - c.getCenterOfMassPosition()));
    s.body->setAngularVelocity(c.getAngularVelocity());
    const Transform& t = rb->transform();
    s.previousPosition = s.currentPosition;
    s.previousRotation = s.currentRotation;
    s.currentPosition = t.position();
    s.currentRotation = t.rotation();
    s.seenStamp = t.worldStamp();
  }
}

}  // namespace hauler

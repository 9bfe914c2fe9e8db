/*
 * Drives a Bullet rigid body on behalf of a component, with the pose, the compound shape and the
 * hold on a carrier kept in a shared state object. Enabling looks up the physics world and joins
 * it, disabling leaves it, and outside the world the pose getters fall back on the transform.
 * Calls that change motion or mass first go through loosen, then write to the body and, unless it
 * is kinematic or being put to sleep, wake it. Mass, gravity and kinematic changes also share
 * refreshMassProperties.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace hauler {

Rigidbody::Rigidbody() : state_(std::make_unique<RigidbodyState>()) {
  RigidbodyState& s = *state_;
  s.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, s.compound.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0;  // drag is ours, see PhysicsWorldImpl::applyDrag
  info.m_angularDamping = 0;
  info.m_friction = 0.6;
  // Low thresholds: a slowly rolling truck must not be frozen in place.
  info.m_linearSleepingThreshold = 0.05;
  info.m_angularSleepingThreshold = 0.05;
  s.body = std::make_unique<btRigidBody>(info);
  // Bullet would otherwise overwrite the body's gravity with the world's on joining;
  // refreshGravity sets it per body instead.
  s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  s.tag.body = this;
  s.body->setUserPointer(&s.tag);
}

Rigidbody::~Rigidbody() {
  // Runs while state_ is still alive, since members are destroyed only after this body; the world
  // must not keep a pointer to a dead body.
  if (world_ && state_->inWorld) world_->impl().removeBody(*this);
}

void Rigidbody::onEnable() {
  world_ = engine().get<PhysicsWorld>();
  if (!world_) {
    logWarning("Rigidbody on '", gameObject()->name(), "' has no physics world to join");
    return;
  }
  world_->impl().addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_) world_->impl().removeBody(*this);
}

bool Rigidbody::inWorld() const { return state_->inWorld; }

// Derives mass and inertia from the current members, so they must be set before the call. Without
// colliders a cube stands in: 1200 kg gives 1200 / 6 = 200 about each axis.
void Rigidbody::refreshMassProperties() {
  btRigidBody& body = *state_->body;
  btVector3 inertia(0, 0, 0);
  if (!kinematic_) {
    if (state_->children.empty())
      inertia = btVector3(1, 1, 1) * (mass_ / 6.0);  // a one-metre cube
    else
      body.getCollisionShape()->calculateLocalInertia(mass_, inertia);
  }
  // Zero mass makes Bullet treat the body as immovable: forces and contacts cannot push it.
  body.setMassProps(kinematic_ ? 0 : mass_, inertia);
  body.updateInertiaTensor();
  // Comes after the mass, because Bullet stores gravity as a force, acceleration times mass.
  refreshGravity();
}

void Rigidbody::refreshGravity() {
  const Vec3 g = world_ ? world_->gravity() : Vec3(0, -9.81f, 0);
  state_->body->setGravity(useGravity_ && !kinematic_ ? toBt(g) : btVector3(0, 0, 0));
}

// Does nothing outside the world. Changes of mass, gravity or kinematic state pass true, changes
// of velocity or force pass false.
void Rigidbody::loosen(bool carried) {
  if (!world_ || !state_->inWorld) return;
  if (carried)
    world_->impl().letGoOfAll(*this);
  else
    world_->impl().letGo(*this);
}

void Rigidbody::setMass(float kg) {
  loosen(true);
  // The floor keeps a zero or negative mass from turning the body static in Bullet.
  mass_ = std::max(kg, 0.001f);
  refreshMassProperties();
  state_->body->activate(true);
}

Vec3 Rigidbody::velocity() const { return toVec3(state_->body->getLinearVelocity()); }

void Rigidbody::setVelocity(const Vec3& v) {
  loosen(false);
  state_->body->setLinearVelocity(toBt(v));
  if (!kinematic_) state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return toVec3(state_->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
  loosen(false);
  state_->body->setAngularVelocity(toBt(w));
  if (!kinematic_) state_->body->activate(true);
}

void Rigidbody::setUseGravity(bool on) {
  loosen(true);
  useGravity_ = on;
  refreshMassProperties();
  if (!kinematic_) state_->body->activate(true);
}

void Rigidbody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  loosen(true);
  kinematic_ = on;
  btRigidBody& body = *state_->body;
  if (on) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    // Bullet derives a kinematic body's velocity from the move since this transform; a stale one
    // would show up as a sudden speed.
    body.setInterpolationWorldTransform(body.getWorldTransform());
  } else {
    // A kinematic body's velocity only described how its transform was moved: released, it
    // starts from rest.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because a plain setActivationState is ignored while deactivation is disabled.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  refreshMassProperties();
  if (world_) world_->impl().refreshBody(*this);
}

// Forces build up until the next step, while impulses and velocity changes act at once. At 1200 kg
// an Acceleration of 2 becomes a force of 2400, and an Impulse of 600 adds 0.5 m/s.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (kinematic_) return;
  loosen(false);
  btRigidBody& body = *state_->body;
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + f);
      break;
  }
  body.activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  // Also keeps the inversion below valid: a kinematic body's inverse inertia is all zeros and has
  // no inverse.
  if (kinematic_) return;
  loosen(false);
  btRigidBody& body = *state_->body;
  const btVector3 t = toBt(torque);
  const btMatrix3x3 inertiaWorld = body.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      body.applyTorque(inertiaWorld * t);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t);
      break;
  }
  body.activate(true);
}

// Velocities are cleared before the state changes, so a later wake starts from rest.
void Rigidbody::sleep() {
  if (kinematic_) return;
  loosen(false);
  btRigidBody& body = *state_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  if (!kinematic_) state_->body->activate(true);
}

bool Rigidbody::isSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::setHeldAtRest(bool on) {
  heldAtRest_ = on;
  // Either way the count of resting steps starts over; switching off also releases the body at
  // once.
  state_->restSteps = 0;
  if (!on && world_) world_->impl().letGo(*this);
}

bool Rigidbody::isHeld() const { return state_->heldBy != nullptr; }

void Rigidbody::setCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  if (world_ && state_->inWorld) world_->impl().rebuildCompound(*this);
}

Vec3 Rigidbody::position() const { return state_->inWorld ? state_->currentPosition : transform().position(); }
Quat Rigidbody::rotation() const { return state_->inWorld ? state_->currentRotation : transform().rotation(); }

// With a factor of 0.25, a body that rose from 2 to 4 is shown at 2.5. The rotation is blended the
// same way, by slerp.
Vec3 Rigidbody::interpolatedPosition() const {
  if (!state_->inWorld || !world_) return transform().position();
  return glm::mix(state_->previousPosition, state_->currentPosition, world_->interpolationFactor());
}

Quat Rigidbody::interpolatedRotation() const {
  if (!state_->inWorld || !world_) return transform().rotation();
  return glm::slerp(state_->previousRotation, state_->currentRotation, world_->interpolationFactor());
}

}  // namespace hauler

/*
 * Records a joint's settings and enters or removes it from the physics world as it is enabled or
 * disabled; anchor and break force changes only raise a flag in the shared state.
 */
#include "engine/physics/joint.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace hauler {

Joint::Joint() : state_(std::make_unique<JointState>()) {}

Joint::~Joint() = default;

void Joint::setConnectedBody(Rigidbody* body) {
  // The body must already be owned by a shared_ptr, or shared_from_this throws.
  connectedBodyRef = body ? Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(body->shared_from_this())) : nullptr;
}

void Joint::setAnchor(const Vec3& a) {
  anchor_ = a;
  reform();
}

void Joint::setBreakForce(float f) {
  // Negative values and NaN both fail the comparison and become 0: -5 gives 0, while infinity
  // stays.
  breakForce_ = f > 0 ? f : 0;
  reform();
}

bool Joint::isBroken() const { return state_->broken; }
bool Joint::isFormed() const { return state_->constraint != nullptr; }

void Joint::reform() { state_->reformRequested = true; }

void Joint::onEnable() {
  PhysicsWorld* w = engine().get<PhysicsWorld>();
  if (!w) {
    logWarning("joint on '", gameObject()->name(), "' has no physics world to join");
    return;
  }
  w->impl().addJoint(*this);
}

void Joint::onDisable() {
  if (PhysicsWorld* w = engine().get<PhysicsWorld>()) w->impl().removeJoint(*this);
}

}  // namespace hauler

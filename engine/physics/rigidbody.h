#pragma once
// A simulated body. Its colliders are the Collider components on its own object and on
// child objects (down to the next Rigidbody). The physics step writes the body's pose to its
// transform; moving the transform from game code moves the body (a kinematic body follows
// its transform and pushes dynamic bodies out of the way).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace hauler {

class PhysicsWorld;
struct RigidbodyState;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// Kilograms; values below 0.001 are raised to that.
  float mass() const { return mass_; }
  void setMass(float kg);

  /// World-space linear velocity in metres per second.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  /// World-space angular velocity in radians per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);

  /// Linear damping: each step velocity is multiplied by 1 / (1 + drag * dt). 0 rolls freely,
  /// 100 holds a body nearly still.
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }

  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// A kinematic body ignores forces and gravity; it is moved by its transform.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  /// Puts the body to rest until something touches it or a setter wakes it.
  void sleep();
  void wakeUp();
  bool isSleeping() const;

  /// A body that rests on the body of an ancestor object (its carrier: cargo on a deck) becomes
  /// a part of the carrier's body while it stays at rest there (its shapes, mass and inertia
  /// join the carrier's), so the step solves nothing to keep it in place; its contacts are
  /// still its own. It is let go, and moves freely again, as soon as the force holding it
  /// would no longer be one its contact could give: lifting off, or sliding past its friction
  /// (a jolt, a hard turn or brake, a tilt), or when the body it stands on is let go. Setting
  /// its velocity, forces or mass lets it go first.
  bool heldAtRest() const { return heldAtRest_; }
  void setHeldAtRest(bool on);
  /// True while the body is a part of its carrier.
  bool isHeld() const;

  /// Centre of mass in the object's own axes (trucks keep theirs low so they do not tip).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(const Vec3& local);

  /// World pose of the object after the last physics step.
  Vec3 position() const;
  Quat rotation() const;
  /// The object's pose blended between the last two physics steps by how far the frame clock
  /// has run past the last step: for cameras and drawing, smooth at any frame rate.
  Vec3 interpolatedPosition() const;
  Quat interpolatedRotation() const;

  /// True while the body takes part in the simulation (active, enabled, a world exists).
  bool inWorld() const;
  PhysicsWorld* world() const { return world_; }

  void onEnable() override;
  void onDisable() override;

  // Used inside the physics layer.
  RigidbodyState& state() { return *state_; }
  const RigidbodyState& state() const { return *state_; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  void refreshMassProperties();
  void refreshGravity();
  /// Lets go of the body's hold first (and, if `carried`, of what it holds): a change of its
  /// motion or mass the hold would not see.
  void loosen(bool carried);

  std::unique_ptr<RigidbodyState> state_;
  PhysicsWorld* world_ = nullptr;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool heldAtRest_ = false;
  Vec3 centerOfMass_{0};
};

}  // namespace hauler

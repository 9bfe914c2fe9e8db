#pragma once
// Private to the vehicle layer: the ray-cast wheels of one body (Bullet's raycast vehicle),
// stepped inside the physics step as a world action.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/ray_bounds.h"
#include "engine/vehicle/vehicle_spec.h"

namespace hauler {

class WheelSet : public btActionInterface {
 public:
  WheelSet(PhysicsWorld& world, Rigidbody& body, const VehicleSpec& spec);
  ~WheelSet() override;
  WheelSet(const WheelSet&) = delete;
  WheelSet& operator=(const WheelSet&) = delete;

  void updateAction(btCollisionWorld* world, btScalar step) override;
  void debugDraw(btIDebugDraw*) override {}

  /// Joins or leaves the world's step.
  void setActive(bool on);
  /// Wheel rays pass through this body too (the truck and its trailer ignore each other).
  void ignore(const Rigidbody* other) { ignored_ = other ? other->state().body.get() : nullptr; }

  btRaycastVehicle& vehicle() { return *vehicle_; }
  int wheelCount() const { return vehicle_->getNumWheels(); }
  int wheelsOnGround() const;
  /// The rolling resistance (m/s^2) of the surface under wheel `i`; 0 in the air.
  float surfaceResistance(int i) const;
  /// Resets wheel spin after the body's speed was set by hand.
  void stopSpinning();
  /// The pose of wheel i for drawing, given the body object's pose.
  void wheelPose(int i, const Vec3& bodyPos, const Quat& bodyRot, const Vec3& wheelPos, Vec3& outPos,
                 Quat& outRot) const;
  /// Moves each wheel's model (those that exist) to its wheel, for the body at that pose.
  void placeVisuals(const std::vector<Ref<GameObject>>& visuals, const VehicleSpec& spec, const Vec3& bodyPos,
                    const Quat& bodyRot) const;

 private:
  class Raycaster : public btVehicleRaycaster {
   public:
    explicit Raycaster(WheelSet& owner) : owner_(owner) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

   private:
    WheelSet& owner_;
  };

  /// Finds, with one walk of the broadphase by the box around every wheel's ray, the objects
  /// any of them could hit, so the rays need no walks of their own.
  void gatherNearWheels();

  PhysicsWorld& world_;
  Rigidbody& body_;
  Raycaster raycaster_{*this};
  std::unique_ptr<btRaycastVehicle> vehicle_;
  const btCollisionObject* ignored_ = nullptr;
  bool active_ = false;
  // What each wheel's ray hit in the last update: the wheel model casts them in wheel order
  // and keeps no record of the object itself.
  std::vector<const btCollisionObject*> groundHit_;
  std::size_t nextRay_ = 0;
  // This step's wheel rays, and what lies near them in the order a ray's own walk would meet it.
  std::vector<Segment> rays_;
  NearSegments near_;
  RestingNeighbourhood resting_;
};

}  // namespace hauler

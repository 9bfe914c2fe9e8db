#pragma once
// Couples the waiting trailer to the truck at the pickup. It sits on the pickup trigger next
// to TrailerTrigger, which holds the truck still (kinematic) when a "Player" collider enters;
// in that same moment this places the trailer so that its hitch meets the truck's hitch
// point and connects the trailer's HitchJoint to the truck's body. The cargo rides on the
// trailer as its children, so everything arrives together and nothing is flung.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class TrailerCoupler : public Component {
 public:
  /// The trailer: a Rigidbody with a VehicleTrailer, kinematic while it waits.
  Ref<GameObject> trailer;

  bool coupled() const { return coupled_; }
  /// Places the trailer behind `truck` (any object of the truck's body) and hitches it;
  /// false when the truck has no body or the trailer is missing. Once per attempt.
  bool couple(GameObject& truck);

  void onTriggerEnter(Collider& other) override;

 private:
  bool coupled_ = false;
};

/// The hitch point of a truck in its own axes: from its TruckBuilder, else a child named
/// "Hitch", else a point behind the cab.
Vec3 truckHitchPoint(const GameObject& truck);

}  // namespace hauler

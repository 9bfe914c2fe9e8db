#pragma once
// Couples the waiting trailer to the truck at the pickup. It sits on the pickup trigger next
// to TrailerTrigger, which holds the truck still (kinematic) when a "Player" collider enters;
// from that moment this backs the trailer out of the yard, across behind the truck and onto
// its hitch over `kCoupleSeconds`, then connects the trailer's HitchJoint to the truck's body.
// The cargo rides on the trailer as its children and stays kinematic until the trailer is
// hitched, so everything arrives together and nothing is flung.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class Rigidbody;
class VehicleTrailer;

class TrailerCoupler : public Component {
 public:
  /// How long the trailer takes from the yard to the hitch (scaled time).
  static constexpr float kCoupleSeconds = 2.0f;
  /// How far behind the truck the trailer's path runs across, so the last stretch runs
  /// straight along the truck's heading onto the hitch.
  static constexpr float kApproachRun = 4.0f;

  /// The trailer: a Rigidbody with a VehicleTrailer, kinematic while it waits.
  Ref<GameObject> trailer;

  /// True from the truck's arrival: the trailer is on its way or hitched.
  bool coupling() const { return started_; }
  /// True once the trailer hangs on the hitch.
  bool coupled() const { return coupled_; }
  /// Starts moving the trailer onto the hitch of `truck` (any object of the truck's body);
  /// false when the truck has no body or the trailer is missing. Once per attempt.
  bool couple(GameObject& truck);

  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  struct Placement {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  /// Where the trailer stands when hitched to the truck as the truck stands now.
  Placement hitchedPlacement(const GameObject& truck) const;
  void moveAlongPath(const GameObject& truck, float progress);
  void hitch(GameObject& truck);

  bool started_ = false;
  bool coupled_ = false;
  float elapsed_ = 0;
  Ref<GameObject> truck_;
  Placement from_;
};

/// The hitch point of a truck in its own axes: from its TruckBuilder, else a child named
/// "Hitch", else a point behind the cab.
Vec3 truckHitchPoint(const GameObject& truck);

}  // namespace hauler

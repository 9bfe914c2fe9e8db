#pragma once
// The obstacle check of a traffic car. Each physics step it probes 3 units ahead of its probe
// origin with up to three rays (centre, then 0.6 units left, then right, stopping at the first
// hit) and pauses the car's path mover while anything but a save point trigger is in front,
// resuming it on the first step that finds the way clear. The probes pass through the car's own
// body. The car reads no traffic lights:
// it stops at a red light only because the stop line is a solid object in its way.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace hauler {

class GameObject;
class PathMover;
class Rigidbody;

class AI_behaviourCar : public Component {
 public:
  static constexpr float kProbeLength = 3.0f;
  static constexpr float kSideOffset = 0.6f;

  // Scene data.
  /// A point at the car's front: its forward axis is the probing direction, its right axis
  /// sets the side probes.
  Ref<GameObject> _origin;

  /// This component has paused the mover and owes it a resume.
  bool mbPause = false;
  /// The last probe that hit.
  RaycastHit _hit;

  void LineCastForColiision();

  void start() override;
  void fixedUpdate() override;

 private:
  PathMover* mover_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  Ref<Rigidbody> body_;
  RayNeighbourhood probeArea_;
};

}  // namespace hauler

#pragma once
// A trailer: its own Rigidbody and ray-cast wheels, coupled to the truck by a HitchJoint at
// `hitchPoint`. Switching the component off uncouples it (the joint is switched off with it)
// and stops its wheels; switching it on again couples it where it then is.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_spec.h"

namespace hauler {

class GameObject;
class HitchJoint;
class Rigidbody;
class WheelSet;

class VehicleTrailer : public Component {
 public:
  VehicleTrailer();
  ~VehicleTrailer() override;

  /// The truck's body it hangs on.
  Ref<Rigidbody> truck;
  /// The coupling point in the trailer's own axes.
  Vec3 hitchPoint{0, 0.2f, 4.5f};
  /// Mass, centre of mass, suspension, tyres and wheels; engine and steering values are unused.
  VehicleSpec spec;
  std::vector<Ref<GameObject>> wheelVisuals;

  /// The joint that couples it (created at start when the object has none).
  HitchJoint* hitch() const;
  bool isCoupled() const;
  /// Rebuilds wheels, mass and centre of mass from `spec`.
  void applySpec();
  int wheelsOnGround() const;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  class WheelMounts;
  bool ensureBuilt();

  std::unique_ptr<WheelSet> wheels_;
  std::unique_ptr<WheelMounts> mounts_;  // after wheels_: it goes first
  Rigidbody* body_ = nullptr;
  bool drawn_ = false;  // the wheel models are placed only in frames that are drawn
  bool switchedHitchOff_ = false;
};

}  // namespace hauler

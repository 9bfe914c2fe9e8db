#pragma once
// Drives a truck: ray-cast wheels on the Rigidbody of the same object, an engine with a top
// speed, brakes, speed-sensitive steering and a reverse gear, all read from `controls()` each
// physics step. Tuned to feel heavy but forgiving when driven with buttons or keys.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_controls.h"
#include "engine/vehicle/vehicle_spec.h"

namespace hauler {

class GameObject;
class Rigidbody;
class WheelSet;

class VehicleController : public Component {
 public:
  VehicleController();
  ~VehicleController() override;

  VehicleControls& controls() { return controls_; }
  const VehicleControls& controls() const { return controls_; }

  /// Off: the controls are ignored and the truck rolls to a gentle stop.
  bool canControl = true;
  /// The brake level (0..1) applied this step: taken from the controls while the driver has
  /// control, otherwise whatever the game leaves here (it sets 0 when it takes control away).
  float brakeInput = 0;

  /// The truck's tuning; call applySpec() after changing it while the truck is running.
  VehicleSpec spec;
  /// Optional wheel models, one per entry of spec.wheels: they spin and steer in drawn frames.
  std::vector<Ref<GameObject>> wheelVisuals;

  /// Speed along the truck's forward axis in km/h; negative when rolling backwards.
  float speed() const;
  /// Sets the speed along the forward axis at once; 0 also stops all turning.
  void setSpeed(float kmh);
  /// True while the reverse gear is selected.
  bool isReverse() const { return reverse_; }
  /// Current steering angle of the front wheels in degrees (positive right).
  float steerAngle() const { return steerDeg_; }
  int wheelsOnGround() const;
  /// Rebuilds wheels, mass and centre of mass from `spec`.
  void applySpec();

  Rigidbody* body() const { return body_; }
  WheelSet* wheelSet() const { return wheels_.get(); }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  bool ensureBuilt();

  VehicleControls controls_;
  std::unique_ptr<WheelSet> wheels_;
  Rigidbody* body_ = nullptr;
  bool drawn_ = false;  // the wheel models are placed only in frames that are drawn
  float steerDeg_ = 0;
  bool reverse_ = false;
};

}  // namespace hauler

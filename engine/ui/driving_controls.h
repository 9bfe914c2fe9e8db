#pragma once
// The on-screen driving controls: accelerator ("GasAccel"), brake, steer left and right held
// down to drive, a gear button that toggles forward and reverse, and a camera button that asks
// for the next camera view. The keyboard (arrows or WASD, Space to brake, R for the gear, C
// for the camera) and a game controller (triggers, left stick, Y for the gear, right
// shoulder for the camera) drive the same way.
//
// The controls are sampled in fixedUpdate, so each physics step sees the buttons and keys as
// they are in that frame (UI pointer events and keys are read at the very start of the frame).
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class HoldButton;
class VehicleController;

/// What the driver asks of the truck this step.
struct DriverInput {
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  float steer = 0;     // -1 (left) .. 1 (right)
  bool reverse = false;
};

class DrivingControls : public Component {
 public:
  // Scene data: the control objects (any may be missing).
  Ref<GameObject> accelerator;
  Ref<GameObject> brakeButton;
  Ref<GameObject> leftButton;
  Ref<GameObject> rightButton;
  Ref<GameObject> gearButton;
  Ref<GameObject> cameraButton;
  /// Steering change per second while a button or key turns the wheel further out; 0 jumps
  /// at once. A tap then turns the wheel a little, a held key all the way.
  float steerRate = 0;
  /// Steering change per second back towards the centre (or across it) after a button or key
  /// lets go; 0 uses steerRate. The stick is never ramped: it is already analogue.
  float steerReturnRate = 0;
  /// Stick travel that still reads as centred.
  float stickDeadZone = 0.15f;

  const DriverInput& input() const { return input_; }
  bool reverse() const { return input_.reverse; }
  /// Selects the gear; listeners hear of real changes only.
  void setReverse(bool on);
  void toggleReverse() { setReverse(!input_.reverse); }
  /// Asks for the next camera view (the camera button, the C key, or code).
  void requestNextCameraView();
  /// The vehicle these controls drive each physics step (null: drive nothing, e.g. while an
  /// autopilot has the wheel).
  void setVehicle(VehicleController* vehicle);
  VehicleController* vehicle() const { return vehicle_.get(); }

  /// Called with the new gear each time it changes (true: reverse).
  int addReverseListener(std::function<void(bool)> fn);
  /// Called each time the next camera view is asked for.
  int addCameraViewListener(std::function<void()> fn);
  void removeListener(int id);

  void awake() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;

 private:
  HoldButton* holdOn(const Ref<GameObject>& obj);
  bool held(const Ref<GameObject>& obj) const;
  void sample(float dt);
  float rampSteer(float current, float wanted, float dt) const;

  DriverInput input_;
  Ref<VehicleController> vehicle_;
  std::vector<std::pair<int, std::function<void(bool)>>> reverseListeners_;
  std::vector<std::pair<int, std::function<void()>>> cameraListeners_;
  int nextListener_ = 1;
};

}  // namespace hauler

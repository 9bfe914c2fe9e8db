#pragma once
// What a driver asks of a vehicle. The player's buttons, the autopilot and tests all fill
// this same struct; VehicleController reads it every physics step.

namespace hauler {

struct VehicleControls {
  float throttle = 0;    // 0 (off) .. 1 (full); drives in the selected gear
  float brake = 0;       // 0 (off) .. 1 (full)
  float steer = 0;       // -1 full left .. 1 full right
  bool reverse = false;  // gear: false forward, true reverse
};

}  // namespace hauler

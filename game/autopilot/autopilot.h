#pragma once
// Drives the truck in play along the level's road with the same controls a player uses:
// to the pickup (stopping in its trigger), waits while the trailer is loaded, then on to the
// finish once control comes back. It steers for a point ahead on its lane and plans its speed
// from the road's curvature ahead, braking in time for corners; it slows for the pickup and
// keeps the speed a loaded rig can take. It waits behind traffic cars in its lane and before a
// railway crossing while the train is on its way across.
//
// Outcome: GameManager's isLevelComplete (reached the finish), isLevelFail / isPreLevelFail
// (time out or cargo lost). phase() tells how far it got.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/autopilot/traffic_watch.h"

namespace hauler {

class Engine;
class GameObject;
class LevelBuilder;
class Route;
class VehicleController;

class Autopilot : public Component {
 public:
  enum class Phase { ToPickup, Loading, ToFinish, Done };

  /// Sideways acceleration allowed in corners, m/s^2.
  float cornerAccel = 1.4f;
  /// Deceleration planned for braking ahead of corners and stops, m/s^2.
  float brakeDecel = 1.2f;
  /// Deceleration planned for stopping behind traffic and before a passing train, m/s^2.
  float trafficDecel = 1.2f;
  /// Cruising speed limit, km/h (also capped below the truck's top speed).
  float cruiseKmh = 55;

  Phase phase() const { return phase_; }
  /// Distance along the route of the truck, as last tracked.
  float progress() const { return progress_; }

  void start() override;
  void fixedUpdate() override;

 private:
  bool findLevel();
  void planSpeeds();
  float targetSpeed(float s) const;
  float trafficLimit() const;
  void steerAndDrive(float wantedSpeed);

  VehicleController* vehicle_ = nullptr;
  const LevelBuilder* level_ = nullptr;
  const Route* route_ = nullptr;
  Phase phase_ = Phase::ToPickup;
  float progress_ = 0;
  float lane_ = 0;
  float wheelbase_ = 4;
  float rearAxleZ_ = -2;
  std::vector<float> speedAt_;
  TrafficWatch traffic_;  // m/s allowed at each metre of the route
};

/// Adds an Autopilot to `truck` (which has a VehicleController) and returns it.
Autopilot& attachAutopilot(GameObject& truck, Engine& engine);

}  // namespace hauler

#pragma once
// What the autopilot watches for on the road: traffic cars in the truck's lane ahead and
// trains at the crossings ahead. limit() gives the fastest speed from which the truck still
// stops in time: a few metres behind a car, or before the track while a train is on its way
// across or on it. Cars and trains are found once, when the level is known.
#include <vector>

#include "engine/core/math.h"

namespace hauler {

class GameObject;
class LevelLayout;
class MoveTrain;
class PathMover;
class Route;

class TrafficWatch {
 public:
  /// Finds the traffic cars and trains under the level's "Actors".
  void attach(GameObject& levelRoot, const LevelLayout& layout);

  /// Largest speed (m/s) at route distance `progress` that stops in time with `decel` m/s^2.
  float limit(float progress, const Vec3& truckPosition, float decel) const;

  /// Distance along the route where the truck waits for the train of railway `i`.
  float trainWaitPoint(std::size_t i) const;

  /// Stopping distance kept behind a car ahead, metres between the truck's origin and the
  /// car's centre.
  static constexpr float kCarGap = 13.0f;

 private:
  struct Train {
    const MoveTrain* train;
    Vec3 junction;
    Vec3 direction;
    float length;
    float onRoad;     // half the track's stretch across the road, along the track
    float waitPoint;  // route distance of the truck's origin while it waits
  };
  float carLimit(float progress, const Vec3& truck, float decel) const;
  float trainLimit(float progress, float decel) const;

  const Route* route_ = nullptr;
  float lane_ = 0;
  std::vector<const PathMover*> cars_;
  std::vector<Train> trains_;
};

}  // namespace hauler

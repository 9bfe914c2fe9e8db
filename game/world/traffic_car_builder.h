#pragma once
// Builds the level's traffic cars under `actors`, spread evenly along their paths: each car
// is a solid kinematic body driven by a PathMover, so it pushes whatever it drives into, with
// an AI_behaviourCar probing ahead from a point just in front of its bumper.
//
//   TrafficPath<i>            TrafficLoop for open lanes
//     TrafficCar<k>           PathMover, Rigidbody (kinematic), BoxCollider, AI_behaviourCar
//       ProbeOrigin           at the front, facing along the car
#include "engine/core/game_object.h"

namespace hauler {

class LevelLayout;

/// The paths are checked beforehand (actor_check.h).
void buildTrafficCars(GameObject& actors, const LevelLayout& layout);

/// Size of a traffic car's body box.
inline constexpr float kTrafficCarLength = 4.2f;

}  // namespace hauler

#pragma once
// Builds each railway crossing's actors under `actors`: the train waiting on its track, the
// trigger across the road that starts it, the marker beyond the road where it begins to halt,
// and the stop signal beside the track whose arm drops as the train comes to rest.
//
//   Railway<i>
//     TrainStart      the front of the waiting train, facing the way it goes
//     TrainTrigger    trigger tagged "TrainTrigger"
//     TrainCube       trigger on the track beyond the road, tagged "TrainCube"
//     Train           MoveTrain, Rigidbody (kinematic), Car<k> with solid boxes
//     Stopper         Animator (off until the marker), StopperPose; Arm, Lamp
//     TrainWake       (from the second railway on) shows that railway's train when the truck
//                     passes, so it becomes the train the next trigger starts
#include "engine/core/game_object.h"

namespace hauler {

class LevelLayout;

/// The railways are checked beforehand (actor_check.h).
void buildRailways(GameObject& actors, const LevelLayout& layout);

}  // namespace hauler

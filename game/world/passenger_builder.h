#pragma once
// Builds the passengers who wait beside the pickup: figures of simple parts (body, head, arms
// and legs on their own pivots) posed by an Animator through PassengerFigure, with the walker
// that takes them to the truck and the AnimationHandler that picks their idles.
//
//   Passenger<i>        Passengers, Animator, AnimationHandler, PassengerFigure
//     Body              raised while climbing aboard
//       Torso, Head, ArmL, ArmR, LegL, LegR
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace hauler {

class LevelLayout;
class Passengers;

std::vector<Ref<Passengers>> buildPassengers(GameObject& root, const LevelLayout& layout);

}  // namespace hauler

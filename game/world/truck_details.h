#pragma once
// The small parts that make a box on wheels read as a truck, added round the parts a truck's
// data gives: side windows, grille, headlights and tail lights, mirrors, mudguards over the
// rear wheels and a livery stripe along the cab. Grille and headlights sit on the bonnet's
// nose when the truck has one. Sizes follow the truck's own cab, so each truck keeps its
// shape. No colliders.
#include "game/world/truck_description.h"

namespace hauler {

class Engine;
class GameObject;

/// Adds the details as children of `body` (the truck's Body object).
void addTruckDetails(Engine& engine, GameObject& body, const TruckDescription& truck);

/// The truck's light on the road ahead: a hidden child of `body` that night levels show.
inline constexpr const char* kHeadlightBeams = "HeadlightBeams";
void addHeadlightBeams(Engine& engine, GameObject& body, const TruckDescription& truck);

}  // namespace hauler

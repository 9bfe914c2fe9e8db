#pragma once
// Builds the level's traffic lights under `actors`: a pole at the right roadside with a
// housing of three lamps, red on top, yellow in the middle, green below, each lit lamp with a
// shape of its own (a red square with a white bar, a yellow diamond, a green disc) so the
// state reads by place and shape as well as by colour. A red/green light's stop line is a
// painted line plus a trigger box across the truck's lane: traffic probes see it and halt
// while it is shown (red), the truck drives through it.
//
//   TrafficLight<i>            TrafficSignalController
//     Housing/Red|Yellow|Green the lit lamps (shown = lit)
//     StopLine                 the painted line and, for red/green lights, the barrier
#include "engine/core/game_object.h"

namespace hauler {

class LevelLayout;

void buildTrafficLights(GameObject& actors, const LevelLayout& layout);

}  // namespace hauler

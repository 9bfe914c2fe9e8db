#pragma once
// The garage's truck choice. It publishes itself as the ChosenTruck that the in-game scene
// reads after the menu scene is gone.
#include "game/core/scene_handover.h"

namespace hauler {

class Upgrade : public ChosenTruck {};

}  // namespace hauler

#pragma once
// The menu's level choice. It publishes itself as the ChosenLevel that the in-game scene
// reads after the menu scene is gone.
#include "game/core/scene_handover.h"

namespace hauler {

class LevelSelection : public ChosenLevel {};

}  // namespace hauler

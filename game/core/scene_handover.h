#pragma once
// Values that cross between the menu scene and the in-game scene. They live below both scenes'
// folders so that neither scene's code includes the other's: the menu's LevelSelection and
// Upgrade publish themselves through these bases, the in-game controller and the level
// complete page set the flags through theirs, and each side reads the other's here.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/core/run_value.h"

namespace hauler {

/// The level chosen in the menu. The instance outlives the menu scene, so the number stays
/// readable in "InGame" until the next menu scene publishes a new one.
class ChosenLevel : public Component {
 public:
  static inline Instance<ChosenLevel> _instance{Keep::AfterDestroy};
  /// The chosen level, 1 to 15.
  int levelNumber = 1;
};

/// The truck on show in the garage, readable in "InGame" like ChosenLevel.
class ChosenTruck : public Component {
 public:
  static inline Instance<ChosenTruck> _instance{Keep::AfterDestroy};
  /// The truck on show, 0 to 9.
  int carIndex = 0;
};

/// The in-game controller's run-long flag: the level was started from the menu.
struct CameFromMenuFlag {
  static inline RunValue<bool> cameFromMenu{false};
};

/// The level complete page's run-long flag: a level was completed and the menu has not yet
/// reacted; the menu reads and clears it.
struct LevelCompleteFlag {
  static inline RunValue<bool> isLevelComplete{false};
};

}  // namespace hauler

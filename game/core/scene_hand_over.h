#pragma once
// The two flags that cross between the menu and the in-game scene. They live here, below
// both scenes' folders, so each side reaches the other's flag without the folders depending
// on each other; the in-game classes expose them under their own names
// (GameManager::cameFromMenu, LevelComplete::isLevelComplete).
#include "game/core/run_value.h"

namespace hauler {

struct SceneHandOver {
  /// Set by the menu's main page once it has run; never cleared during the run.
  static inline RunValue<bool> cameFromMenu{false};
  /// A level was completed and the menu has not yet reacted; the menu reads and clears it.
  static inline RunValue<bool> levelComplete{false};
};

}  // namespace hauler

#pragma once
// The menu's level choice, as far as the in-game scene reads it. Its instance outlives the
// menu scene, so the chosen number stays readable in "InGame".
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class LevelSelection : public Component {
 public:
  static inline Instance<LevelSelection> _instance{Keep::AfterDestroy};
  /// The chosen level, 1 to 15.
  int levelNumber = 1;
};

}  // namespace hauler

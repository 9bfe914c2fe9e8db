#pragma once
// Leaving the game in the middle of a drive (the window minimised or left, a phone call)
// pauses the level exactly as the pause button does; nothing resumes by itself, so the player
// comes back to the pause page with the countdown where it stopped.
#include "engine/core/component.h"

namespace hauler {

class PauseOnFocusLoss : public Component {
 public:
  void update() override;

 private:
  /// A drive is going on: not paused already and no result page up.
  static bool playing();
};

}  // namespace hauler

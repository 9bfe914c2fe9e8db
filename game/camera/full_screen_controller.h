#pragma once
// Switches the app to full-screen mode once, on the first launch: off at once, on a second
// later, and remembers that it did. A developer's `--windowed` run leaves both the window and
// the stored flag alone.
#include "engine/core/component.h"
#include "game/core/run_value.h"

namespace hauler {

class FullScreenController : public Component {
 public:
  static constexpr const char* kEnableFullScreen = "EnableFullScreen";
  static constexpr float kSwitchDelay = 1;
  /// Set from the command line for the whole run.
  static inline RunValue<bool> keepWindowed{false};

  void ShowFullScreen();
  void awake() override;

 private:
  void setFullScreen(bool on);
};

}  // namespace hauler

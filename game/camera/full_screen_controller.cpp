#include "game/camera/full_screen_controller.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "game/core/prefs.h"

namespace hauler {

void FullScreenController::awake() {
  // Without a window (headless runs) there is no full screen to switch, so the flag waits
  // for the first launch that has one.
  const Screen* screen = engine().get<Screen>();
  if (keepWindowed || !screen || !screen->hasWindow() || prefs(*this).getInt(kEnableFullScreen, 0) != 0) return;
  setFullScreen(false);
  invoke("ShowFullScreen", kSwitchDelay, [this] { ShowFullScreen(); });
}

void FullScreenController::ShowFullScreen() {
  setFullScreen(true);
  prefs(*this).setInt(kEnableFullScreen, 1);
}

void FullScreenController::setFullScreen(bool on) {
  if (Screen* screen = engine().get<Screen>()) screen->setFullscreen(on);
}

}  // namespace hauler

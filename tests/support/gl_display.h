#pragma once
// Where tests that open a window draw: the virtual X server scripts/test starts (its display
// is in HAULER_TEST_DISPLAY, so only these tests talk to it), else the desktop's display,
// else SDL's off-screen driver.
#include <cstdlib>

#include "engine/app/engine_setup.h"

namespace hauler::test {

inline void useTestDisplay() {
  if (const char* d = std::getenv("HAULER_TEST_DISPLAY"); d && *d) {
    setenv("DISPLAY", d, 1);
    return;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

/// The set-up of a window test: a window of the given size on the test display.
inline EngineSetup windowSetup(int width, int height) {
  useTestDisplay();
  EngineSetup setup;
  setup.headless = false;
  setup.width = width;
  setup.height = height;
  return setup;
}

}  // namespace hauler::test

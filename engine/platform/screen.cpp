/*
 * Keeps the picture's size and full-screen flag for the engine, handing a switch to the connected
 * handler when there is one.
 */
#include "engine/platform/screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace hauler {

Screen& Screen::of(Engine& engine) {
  if (auto* s = engine.get<Screen>()) return *s;
  return engine.addSubsystem<Screen>();
}

void Screen::setFullscreen(bool on) {
  if (fullscreenHandler_) {
    // A refused switch leaves the flag as it was.
    fullscreen_ = fullscreenHandler_(on) ? on : fullscreen_;
    return;
  }
  fullscreen_ = on;
}

void Screen::setSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace hauler

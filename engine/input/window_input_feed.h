#pragma once
// Turns the window's SDL events into the input system's queued events. Engine-private: it is
// the one place that knows SDL's event, key and controller codes.
#include <SDL.h>

#include <vector>

#include "engine/input/input_system.h"

namespace hauler {

struct InputSystem::Pads {
  std::vector<SDL_GameController*> open;
  ~Pads();
};

class WindowInputFeed {
 public:
  /// Feeds one window event (mouse, finger, keyboard, controller, focus). Unrelated events are ignored.
  static void apply(InputSystem& input, const SDL_Event& event);

 private:
  static void applyMouse(InputSystem& input, const SDL_Event& event);
  static void applyFinger(InputSystem& input, const SDL_Event& event);
  static void applyController(InputSystem& input, const SDL_Event& event);
  static void applyWindow(InputSystem& input, const SDL_Event& event);
};

}  // namespace hauler

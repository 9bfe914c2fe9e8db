#pragma once
// One finger on the screen as the input system lists it each frame.
#include "engine/core/math.h"

namespace hauler {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  /// Small number, stable while the finger is down; the lowest free one is given to a new finger.
  int fingerId = 0;
  /// Screen pixels, top-left origin.
  Vec2 position{0, 0};
  /// Movement since the previous frame; zero in the frame the touch began.
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

const char* touchPhaseName(TouchPhase p);

}  // namespace hauler

#pragma once
// Turns the garage stage slowly about its vertical axis, so the truck on show is seen from
// every side.
#include "engine/core/component.h"

namespace hauler {

class Turntable : public Component {
 public:
  /// Scene data: turn speed in degrees per second of game time.
  float degreesPerSecond = 14.0f;

  void update() override;
};

}  // namespace hauler

#pragma once
// A passenger walking to the truck at the pickup: level, at 2 units per second, never past
// its target.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hauler {

class Passengers : public Component {
 public:
  /// Walking.
  bool Move = false;
  /// Where to walk to; only its x and z count, the passenger keeps its own height.
  Vec3 Target{0};

  void update() override;
};

}  // namespace hauler

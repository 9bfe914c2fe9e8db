#pragma once
// The garage's truck choice, as far as the in-game scene reads it. Its instance outlives the
// menu scene, so the chosen index stays readable in "InGame".
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class Upgrade : public Component {
 public:
  static inline Instance<Upgrade> _instance{Keep::AfterDestroy};
  /// The truck on show, 0 to 9.
  int carIndex = 0;
};

}  // namespace hauler

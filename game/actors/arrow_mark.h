#pragma once
// Blinks a marker arrow: it keeps its scene state for `Delay` seconds, then is off and on
// for `Delay` seconds each, for as long as this object is active.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class ArrowMArk : public Component {
 public:
  // Scene data.
  Ref<GameObject> go_arrow;
  /// Seconds of each on and each off phase.
  float Delay = 0;

  Routine ArrowGlimp();
  void start() override { startRoutine(ArrowGlimp()); }
};

}  // namespace hauler

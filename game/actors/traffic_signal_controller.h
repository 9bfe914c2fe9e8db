#pragma once
// A traffic light that runs its own cycle from before its first frame for as long as it is
// active. A red/green light alternates red and green phases of `miLightTimer` seconds, with
// its stop line shown while red; a flashing light blinks its yellow lamp half a second on,
// half a second off. Lamps and the stop line are scene objects shown when lit. Waits count
// scaled game time, so a paused game holds every light in its phase.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

/// The kind of a light: only Yellow flashes, the others run the red/green cycle.
enum class Signals { None = 0, Red = 1, Yellow = 2, Green = 3 };

struct SignalType {
  Signals eSignalType = Signals::None;
};

class TrafficSignalController : public Component {
 public:
  // Scene data.
  /// The phase shown next: 0 red, 1 green. Each switch stores the phase it just showed
  /// (1 while red, 0 while green). Any value but 1 counts as 0.
  int Mypos = 0;
  SignalType eSignalTypeState;
  Ref<GameObject> _goRedLight;
  Ref<GameObject> _goYellowLight;
  Ref<GameObject> _goGreenLight;
  /// The stop line, shown during red.
  Ref<GameObject> _goCrossLIne;
  /// Seconds of each red and each green phase; read once, when the cycle starts.
  float miLightTimer = 0;

  void start() override;
  /// Starts the routine that fits the kind.
  void LIghtningFunction();
  Routine TrafficSingal(float mfTime);
  Routine YellowLight();
};

}  // namespace hauler
